#include "prefs/secret_box.h"
#include "prefs/prefs_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: dpapi.h relies on the API family macros it defines.
#include <windows.h>

#include <dpapi.h>
#else
#include <sodium.h>
#ifdef TORAVI_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif
#endif

namespace {

#ifdef Q_OS_WIN
// DPAPI ties the blob to the signed-in Windows user; no key of ours is involved.
std::optional<QByteArray> dpapi(const QByteArray &in, bool protect) {
    DATA_BLOB input{DWORD(in.size()), reinterpret_cast<BYTE *>(const_cast<char *>(in.data()))};
    DATA_BLOB output{0, nullptr};
    const BOOL ok = protect ? CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &output)
                            : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &output);
    if (!ok)
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(output.pbData), qsizetype(output.cbData));
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}
#else
constexpr qsizetype kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacBytes = crypto_secretbox_MACBYTES;

auto *bytes(QByteArray &a) {
    return reinterpret_cast<unsigned char *>(a.data());
}
auto *bytes(const QByteArray &a) {
    return reinterpret_cast<const unsigned char *>(a.constData());
}
#endif

} // namespace

SecretBox::SecretBox(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options)) {}

SecretBox::~SecretBox() {
#ifndef Q_OS_WIN
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
#endif
}

QCoro::Task<std::optional<QByteArray>> SecretBox::seal(QByteArray plain) {
    if (!co_await ensureKey())
        co_return std::nullopt;
#ifdef Q_OS_WIN
    auto blob = dpapi(plain, true);
    if (!blob)
        co_return std::nullopt;
    co_return blob->toBase64();
#else
    QByteArray out(kNonceBytes + kMacBytes + plain.size(), Qt::Uninitialized);
    randombytes_buf(bytes(out), size_t(kNonceBytes));
    crypto_secretbox_easy(bytes(out) + kNonceBytes, bytes(plain), size_t(plain.size()), bytes(out),
                          bytes(m_key));
    co_return out.toBase64();
#endif
}

QCoro::Task<std::optional<QByteArray>> SecretBox::open(QByteArray sealed) {
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return std::nullopt;
    if (!co_await ensureKey())
        co_return std::nullopt;
    const QByteArray &raw = *decoded;
#ifdef Q_OS_WIN
    co_return dpapi(raw, false);
#else
    if (raw.size() < kNonceBytes + kMacBytes)
        co_return std::nullopt;
    QByteArray plain(raw.size() - kNonceBytes - kMacBytes, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(bytes(plain), bytes(raw) + kNonceBytes,
                                   size_t(raw.size() - kNonceBytes), bytes(raw), bytes(m_key)) != 0)
        co_return std::nullopt;
    co_return plain;
#endif
}

QCoro::Task<bool> SecretBox::ensureKey() {
    if (m_state == KeyState::Ready)
        co_return true;
    if (m_state == KeyState::Loading) {
        // Another caller is already asking the keyring; share its answer.
        co_await qCoro(this, &SecretBox::keyAttemptFinished);
        co_return m_state == KeyState::Ready;
    }
    m_state = KeyState::Loading;
    QPointer<SecretBox> self(this);
#ifdef Q_OS_WIN
    m_keySource = QStringLiteral("dpapi");
    m_state = KeyState::Ready;
#else
    if (sodium_init() < 0) {
        qCWarning(lcPrefs) << "The encryption library could not start; tokens are not stored";
        m_state = KeyState::Unknown;
        emit keyAttemptFinished();
        co_return false;
    }
    bool keyringAnswered = false;
    std::optional<QByteArray> key;
    if (m_options.useKeyring)
        key = co_await keyFromKeyring(&keyringAnswered);
    if (!self)
        co_return false;
    if (key) {
        m_keySource = QStringLiteral("keyring");
    } else if ((key = keyFromFile())) {
        m_keySource = QStringLiteral("file");
    } else {
        QByteArray fresh(kKeyBytes, Qt::Uninitialized);
        randombytes_buf(bytes(fresh), size_t(kKeyBytes));
        if (keyringAnswered && co_await storeInKeyring(fresh)) {
            key = fresh;
            m_keySource = QStringLiteral("keyring");
        } else if (self && writeKeyFile(fresh)) {
            key = fresh;
            m_keySource = QStringLiteral("file");
        } else if (self && (key = keyFromFile())) {
            // Another instance of the application created the file first.
            m_keySource = QStringLiteral("file");
        }
        sodium_memzero(fresh.data(), size_t(fresh.size()));
        if (!self)
            co_return false;
    }
    if (!key) {
        qCWarning(lcPrefs) << "No key for protected preferences; tokens are not stored";
        m_state = KeyState::Unknown;
        emit keyAttemptFinished();
        co_return false;
    }
    m_key = *key;
    m_state = KeyState::Ready;
    qCDebug(lcPrefs) << "Protected preferences use a key from the" << m_keySource;
#endif
    emit keyAttemptFinished();
    co_return true;
}

QCoro::Task<std::optional<QByteArray>> SecretBox::keyFromKeyring(bool *keyringAnswered) {
    *keyringAnswered = false;
#if defined(TORAVI_HAVE_KEYCHAIN) && !defined(Q_OS_WIN)
    auto *job = new QKeychain::ReadPasswordJob(m_options.keyringService);
    job->setAutoDelete(false);
    job->setKey(m_options.keyringKey);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, m_options.keyringTimeout);
    if (!finished) {
        // The job may still answer later; it cleans up after itself then.
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        qCInfo(lcPrefs) << "The system keyring did not answer; using the key file";
        co_return std::nullopt;
    }
    job->deleteLater();
    const auto error = job->error();
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        *keyringAnswered = true;
    if (error != QKeychain::NoError) {
        if (error != QKeychain::EntryNotFound)
            qCInfo(lcPrefs) << "The system keyring is not usable:" << job->errorString();
        co_return std::nullopt;
    }
    const auto key = QByteArray::fromBase64(job->textData().toLatin1());
    if (key.size() != kKeyBytes) {
        qCWarning(lcPrefs) << "The key in the system keyring is unusable; a new one is made";
        co_return std::nullopt;
    }
    co_return key;
#else
    co_return std::nullopt;
#endif
}

QCoro::Task<bool> SecretBox::storeInKeyring(QByteArray key) {
#if defined(TORAVI_HAVE_KEYCHAIN) && !defined(Q_OS_WIN)
    auto *job = new QKeychain::WritePasswordJob(m_options.keyringService);
    job->setAutoDelete(false);
    job->setKey(m_options.keyringKey);
    job->setTextData(QString::fromLatin1(key.toBase64()));
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, m_options.keyringTimeout);
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        co_return false;
    }
    job->deleteLater();
    if (job->error() != QKeychain::NoError) {
        qCInfo(lcPrefs) << "The system keyring refused the key:" << job->errorString();
        co_return false;
    }
    co_return true;
#else
    Q_UNUSED(key);
    co_return false;
#endif
}

std::optional<QByteArray> SecretBox::keyFromFile() {
#ifdef Q_OS_WIN
    return std::nullopt;
#else
    QFile file(m_options.keyFilePath);
    if (!file.exists())
        return std::nullopt;
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & others) {
        qCWarning(lcPrefs) << "The key file was readable by others; access narrowed to the user";
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPrefs) << "The key file cannot be read:" << file.errorString();
        return std::nullopt;
    }
    QByteArray key = file.read(kKeyBytes + 1);
    file.close();
    if (key.size() != kKeyBytes) {
        // Nothing sealed with a damaged key can be opened again; make room for a new one.
        qCWarning(lcPrefs) << "The key file is damaged; a new key is made";
        QFile::remove(m_options.keyFilePath);
        return std::nullopt;
    }
    return key;
#endif
}

bool SecretBox::writeKeyFile(const QByteArray &key) {
#ifdef Q_OS_WIN
    Q_UNUSED(key);
    return false;
#else
    const QString path = m_options.keyFilePath;
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    QFile file(temp);
    // Created with owner-only access from the first byte, never widened afterwards.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcPrefs) << "The key file cannot be created:" << file.errorString();
        return false;
    }
    const bool written = file.write(key) == key.size() && file.flush();
    file.close();
    if (!written || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return false;
    }
    return true;
#endif
}
