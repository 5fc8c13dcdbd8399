/*
 * Seals and opens small secrets, such as the stored tokens, as base64 text. On Windows, DPAPI
 * binds the bytes to the signed-in user. Elsewhere, libsodium's secretbox encrypts them with a
 * random key taken from the system keyring (through QKeychain, when built with it) or from an
 * owner-only key file. ensureKey finds or makes that key once and shares a running attempt with
 * concurrent callers through keyAttemptFinished. The keyring is read in a detached coroutine whose
 * answer may arrive after the waits have given up. A note file beside the key file records that
 * the keyring once held a key; that decides whether a slow keyring is waited for or replaced.
 */
#include "prefs/secret_box.h"
#include "prefs/prefs_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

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
    // The input is only read; the cast satisfies the non-const field of DATA_BLOB.
    DATA_BLOB input{DWORD(in.size()), reinterpret_cast<BYTE *>(const_cast<char *>(in.data()))};
    DATA_BLOB output{0, nullptr};
    const BOOL ok = protect ? CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &output)
                            : CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &output);
    // A damaged blob, or one protected for another user, fails here, and the caller gets nothing
    // rather than an error text.
    if (!ok)
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(output.pbData), qsizetype(output.cbData));
    // The system-allocated output is wiped before LocalFree, so the plain text does not linger in
    // freed memory.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}
#else
// Layout of a sealed value: the nonce, then the MAC and the ciphertext as crypto_secretbox_easy
// writes them. A 10-byte value becomes 24 + 16 + 10 = 50 bytes before base64.
constexpr qsizetype kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacBytes = crypto_secretbox_MACBYTES;

// Gives libsodium its unsigned byte pointers; the non-const overload goes through data(), which
// detaches a shared QByteArray before it is written.
auto *bytes(QByteArray &a) {
    return reinterpret_cast<unsigned char *>(a.data());
}
auto *bytes(const QByteArray &a) {
    return reinterpret_cast<const unsigned char *>(a.constData());
}
#endif

} // namespace

#if defined(TORAVI_HAVE_KEYCHAIN) && !defined(Q_OS_WIN)
namespace {

// The key is kept in the keyring as base64 text. A missing entry (NotFound) is told apart from a
// failing keyring (Failed), and only the failure is logged.
QCoro::Task<SecretBox::KeyringAnswer> readSystemKeyring(QString service, QString name) {
    using Status = SecretBox::KeyringAnswer::Status;
    auto *job = new QKeychain::ReadPasswordJob(service);
    // Auto-delete is off so the job stays valid after finished and its error can still be read;
    // deleteLater frees it once control returns to the event loop.
    job->setAutoDelete(false);
    job->setKey(name);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    switch (job->error()) {
    case QKeychain::NoError:
        // Decoding here is lenient; the length check in takeKeyringAnswer is what refuses a key of
        // the wrong size.
        co_return SecretBox::KeyringAnswer{Status::Found,
                                           QByteArray::fromBase64(job->textData().toLatin1())};
    case QKeychain::EntryNotFound:
        co_return SecretBox::KeyringAnswer{Status::NotFound, {}};
    default:
        qCInfo(lcPrefs) << "The system keyring is not usable:" << job->errorString();
        co_return SecretBox::KeyringAnswer{Status::Failed, {}};
    }
}

// Writes the key as base64 text and reports only whether the keyring accepted it.
QCoro::Task<bool> writeSystemKeyring(QString service, QString name, QByteArray key) {
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(false);
    job->setKey(name);
    job->setTextData(QString::fromLatin1(key.toBase64()));
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    job->deleteLater();
    if (job->error() != QKeychain::NoError) {
        qCInfo(lcPrefs) << "The system keyring refused the key:" << job->errorString();
        co_return false;
    }
    co_return true;
}

} // namespace
#endif

SecretBox::SecretBox(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options)) {
#if defined(TORAVI_HAVE_KEYCHAIN) && !defined(Q_OS_WIN)
    // Hooks supplied in Options are kept; only missing ones are filled with the system keyring.
    // The lambdas hold their own copies of the service and key names.
    if (!m_options.keyring.read)
        m_options.keyring.read = [service = m_options.keyringService, name = m_options.keyringKey] {
            return readSystemKeyring(service, name);
        };
    if (!m_options.keyring.write)
        m_options.keyring.write = [service = m_options.keyringService,
                                   name = m_options.keyringKey](QByteArray key) {
            return writeSystemKeyring(service, name, std::move(key));
        };
#endif
    // Without both hooks, as in a build without the keychain library, the keyring is switched off,
    // so later steps need only check useKeyring.
    if (!m_options.keyring.read || !m_options.keyring.write)
        m_options.useKeyring = false;
}

SecretBox::~SecretBox() {
#ifndef Q_OS_WIN
    // Both cached keys are wiped in place; an unset or empty key is skipped.
    for (auto *key : {&m_keyringKey, &m_fileKey})
        if (*key && !(*key)->isEmpty())
            sodium_memzero((*key)->data(), size_t((*key)->size()));
#endif
}

// Returns nothing when no key can be found or made.
QCoro::Task<std::optional<QByteArray>> SecretBox::seal(QByteArray plain) {
    if (!co_await ensureKey())
        co_return std::nullopt;
#ifdef Q_OS_WIN
    auto blob = dpapi(plain, true);
    if (!blob)
        co_return std::nullopt;
    co_return blob->toBase64();
#else
    // Picks the key that m_sealSource names; openWithKnownKeys may have switched it to match the
    // stored values.
    const QByteArray key = m_sealSource == QLatin1String("keyring") ? *m_keyringKey : *m_fileKey;
    QByteArray out(kNonceBytes + kMacBytes + plain.size(), Qt::Uninitialized);
    // A fresh random nonce for every value, kept at the start of the output, so sealing the same
    // text twice gives different results.
    randombytes_buf(bytes(out), size_t(kNonceBytes));
    crypto_secretbox_easy(bytes(out) + kNonceBytes, bytes(plain), size_t(plain.size()), bytes(out),
                          bytes(key));
    co_return out.toBase64();
#endif
}

QCoro::Task<std::optional<QByteArray>> SecretBox::open(QByteArray sealed) {
    // Text that is not valid base64 is refused before any key is looked for.
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return std::nullopt;
    // The box may be destroyed during the awaits; self tells whether members may still be touched.
    QPointer<SecretBox> self(this);
    if (!co_await ensureKey())
        co_return std::nullopt;
    const QByteArray raw = *decoded;
#ifdef Q_OS_WIN
    co_return dpapi(raw, false);
#else
    // First tries the keys already known.
    if (auto plain = openWithKnownKeys(raw))
        co_return plain;
    // Perhaps sealed with the keyring's key, and the keyring has not answered yet.
    if (m_options.useKeyring && !m_keyringAnswer && !m_keyringOverdue) {
        // Waits at most keyringPatience. If the keyring still has not answered, m_keyringOverdue
        // stops later values from waiting again.
        co_await waitForKeyring(m_options.keyringPatience);
        if (!self)
            co_return std::nullopt;
        if (!m_keyringAnswer)
            m_keyringOverdue = true;
        if (auto plain = openWithKnownKeys(raw))
            co_return plain;
    }
    co_return std::nullopt;
#endif
}

std::optional<QByteArray> SecretBox::openWithKnownKeys(const QByteArray &raw) {
#ifdef Q_OS_WIN
    Q_UNUSED(raw);
    return std::nullopt;
#else
    // Anything shorter than the nonce plus the MAC cannot be a sealed value. For a 50-byte blob
    // the plain buffer is 50 - 24 - 16 = 10 bytes.
    if (raw.size() < kNonceBytes + kMacBytes)
        return std::nullopt;
    const QLatin1String keyring("keyring"), file("file");
    // The current sealing key is tried first, then the other one; a key that is not loaded is
    // skipped.
    const bool keyringFirst = m_sealSource == keyring;
    for (const QLatin1String source :
         {keyringFirst ? keyring : file, keyringFirst ? file : keyring}) {
        const std::optional<QByteArray> &key = source == keyring ? m_keyringKey : m_fileKey;
        if (!key)
            continue;
        QByteArray plain(raw.size() - kNonceBytes - kMacBytes, Qt::Uninitialized);
        // Verifies the MAC over the bytes after the nonce and returns nonzero for a wrong key or
        // altered data, so a failure just moves on to the next key.
        if (crypto_secretbox_open_easy(bytes(plain), bytes(raw) + kNonceBytes,
                                       size_t(raw.size() - kNonceBytes), bytes(raw),
                                       bytes(*key)) != 0)
            continue;
        if (m_sealSource != source) {
            // The stored values use this key: new ones follow, so that one key opens them all.
            qCInfo(lcPrefs).noquote()
                << "Stored values open with the" << source << "key; new values are sealed with it";
            m_sealSource = source;
        }
        return plain;
    }
    return std::nullopt;
#endif
}

QCoro::Task<bool> SecretBox::ensureKey() {
    // The states run Unknown, Loading, then Ready; a failure returns to Unknown so a later call
    // tries again.
    if (m_state == KeyState::Ready)
        co_return true;
    // Waits for the running attempt's keyAttemptFinished and reads its outcome from m_state.
    if (m_state == KeyState::Loading) {
        // Another caller is already looking for the key; share its answer.
        co_await qCoro(this, &SecretBox::keyAttemptFinished);
        co_return m_state == KeyState::Ready;
    }
    m_state = KeyState::Loading;
    QPointer<SecretBox> self(this);
    // The one exit of an attempt. It sets the state before emitting, so the waiters see the
    // outcome.
    const auto finish = [this](bool ready) {
        m_state = ready ? KeyState::Ready : KeyState::Unknown;
        emit keyAttemptFinished();
        return ready;
    };
#ifdef Q_OS_WIN
    m_sealSource = QStringLiteral("dpapi");
    co_return finish(true);
#else
    // sodium_init may be called repeatedly; only a negative result is a failure.
    if (sodium_init() < 0) {
        qCWarning(lcPrefs) << "The encryption library could not start; tokens are not stored";
        co_return finish(false);
    }
    // The file key is read once and kept for the life of the box.
    if (!m_fileKey)
        m_fileKey = keyFromFile();
    if (m_options.useKeyring && !m_keyringAnswer) {
        // The read starts only once; the first wait is bounded by keyringTimeout.
        askKeyring();
        // A keyring that has used up its patience is not waited for on every value again.
        if (!m_keyringOverdue)
            co_await waitForKeyring(m_options.keyringTimeout);
        if (!self)
            co_return false;
        // The key file's key does meanwhile. Without one, a keyring that has handed out a key
        // before holds the only key to the stored values: a new key now would lock them out.
        if (!m_keyringAnswer && !m_fileKey && !m_keyringOverdue &&
            QFile::exists(keyringNotePath())) {
            // Reached, for example, when no key file exists, the note from an earlier run does,
            // and the keyring has been silent for keyringTimeout; it gets keyringPatience more
            // before anything new is made.
            qCInfo(lcPrefs) << "The system keyring is slow to answer; waiting for it";
            co_await waitForKeyring(m_options.keyringPatience);
            if (!self)
                co_return false;
            if (!m_keyringAnswer)
                m_keyringOverdue = true;
        }
    }
    // A new key is made only when neither key is known.
    if (!m_keyringKey && !m_fileKey) {
        // The note says the keyring holds the key that opens the stored values. A new key would
        // strand them, so this attempt fails and a later call tries again.
        if (m_options.useKeyring && !m_keyringAnswer && QFile::exists(keyringNotePath())) {
            qCWarning(lcPrefs) << "The system keyring holds the key but does not answer; "
                                  "tokens wait for it";
            co_return finish(false);
        }
        const bool made = co_await makeKey();
        if (!self)
            co_return false;
        if (!made) {
            qCWarning(lcPrefs) << "No key for protected preferences; tokens are not stored";
            co_return finish(false);
        }
    }
    // Set only on the first success and prefers the keyring key when both are known; afterwards
    // openWithKnownKeys may move it.
    if (m_sealSource.isEmpty())
        m_sealSource = m_keyringKey ? QStringLiteral("keyring") : QStringLiteral("file");
    qCDebug(lcPrefs) << "Protected preferences use a key from the" << m_sealSource;
    co_return finish(true);
#endif
}

void SecretBox::askKeyring() {
    if (m_keyringAsked)
        return;
    // Guards against a second read; the answer arrives through takeKeyringAnswer whenever the
    // keyring replies.
    m_keyringAsked = true;
    // Runs on by itself: a keyring that answers late still hands over its key.
    listenToKeyring(this, m_options.keyring.read);
}

QCoro::Task<> SecretBox::listenToKeyring(QPointer<SecretBox> box,
                                         std::function<QCoro::Task<KeyringAnswer>()> read) {
    // read is held by value, so the hook stays alive while the box may not; a box that is gone by
    // the time of the answer is simply not told.
    const KeyringAnswer answer = co_await read();
    if (box)
        box->takeKeyringAnswer(answer);
}

void SecretBox::takeKeyringAnswer(const KeyringAnswer &answer) {
#ifndef Q_OS_WIN
    // Every answer is recorded, NotFound and Failed included, and that ends every wait on the
    // keyring.
    m_keyringAnswer = answer;
    if (answer.status == KeyringAnswer::Status::Found) {
        // A keyring entry of any other length is ignored. m_keyringKey stays unset, so the file
        // key or a new key is used.
        if (answer.key.size() == kKeyBytes) {
            m_keyringKey = answer.key;
            noteKeyInKeyring();
        } else {
            qCWarning(lcPrefs) << "The key in the system keyring is unusable";
        }
    }
#else
    Q_UNUSED(answer);
#endif
    // Emitted for every answer, so waitForKeyring wakes up.
    emit keyringAnswered();
}

QCoro::Task<bool> SecretBox::waitForKeyring(std::chrono::milliseconds limit) {
    // Does not wait when the keyring was never asked or has already answered; otherwise waits for
    // keyringAnswered or until limit passes. The result says whether an answer is known.
    if (!m_keyringAnswer && m_keyringAsked)
        co_await qCoro(this, &SecretBox::keyringAnswered, limit);
    co_return m_keyringAnswer.has_value();
}

QCoro::Task<bool> SecretBox::makeKey() {
#ifdef Q_OS_WIN
    co_return false;
#else
    QPointer<SecretBox> self(this);
    QByteArray fresh(kKeyBytes, Qt::Uninitialized);
    randombytes_buf(bytes(fresh), size_t(kKeyBytes));
    // Only a keyring that answered Found or NotFound is given a new key; a failing or silent one
    // is passed over for the file.
    const bool keyringAnswered =
        m_keyringAnswer && m_keyringAnswer->status != KeyringAnswer::Status::Failed;
    bool made = false;
    // If the keyring refuses the key or is too slow, the same fresh key goes to the file instead.
    if (m_options.useKeyring && keyringAnswered && co_await storeInKeyring(fresh)) {
        if (self) {
            m_keyringKey = fresh;
            noteKeyInKeyring();
            made = true;
        }
    } else if (self && writeKeyFile(fresh)) {
        // Otherwise, if the file cannot be written, the key file another process made is read.
        m_fileKey = fresh;
        made = true;
    } else if (self && (m_fileKey = keyFromFile())) {
        // Another instance of the application created the file first.
        made = true;
    }
    sodium_memzero(fresh.data(), size_t(fresh.size()));
    // The result counts only while the box still exists.
    co_return made &&self;
#endif
}

QCoro::Task<bool> SecretBox::storeInKeyring(QByteArray key) {
    // Shared with the task, which may end after this wait has given up on it.
    auto stored = std::make_shared<std::optional<bool>>();
    // The write runs in a detached coroutine that stores its result in stored and then emits
    // keyringStored.
    [](std::function<QCoro::Task<bool>(QByteArray)> write, QByteArray key,
       std::shared_ptr<std::optional<bool>> stored, QPointer<SecretBox> box) -> QCoro::Task<> {
        *stored = co_await write(std::move(key));
        if (box)
            emit box->keyringStored();
    }(m_options.keyring.write, key, stored, this);
    // A write that has already finished skips the wait; otherwise the wait lasts at most
    // keyringTimeout.
    if (!stored->has_value())
        co_await qCoro(this, &SecretBox::keyringStored, m_options.keyringTimeout);
    // A keyring too slow to take the key gets none: the same key goes to the file instead.
    co_return stored->value_or(false);
}

QString SecretBox::keyringNotePath() const {
    // The note is "<key file>.keyring" beside the key file; with no key-file path there is no
    // note, and QFile::exists on the empty path finds nothing.
    return m_options.keyFilePath.isEmpty() ? QString()
                                           : m_options.keyFilePath + QStringLiteral(".keyring");
}

void SecretBox::noteKeyInKeyring() {
    // Not a secret: it only says that a slow keyring is worth waiting for.
    const QString path = keyringNotePath();
    // Written once; an existing note is left as it is.
    if (path.isEmpty() || QFile::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile note(path);
    // An empty, owner-only file; only its existence is ever checked.
    if (note.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        note.close();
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
    // Any group or other permission bit, even execute alone, triggers the narrowing; the key is
    // still used afterwards.
    if (file.permissions() & others) {
        qCWarning(lcPrefs) << "The key file was readable by others; access narrowed to the user";
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPrefs) << "The key file cannot be read:" << file.errorString();
        return std::nullopt;
    }
    // Asks for one byte more than a key, so a file that is too long fails the size check just as a
    // short one does.
    QByteArray key = file.read(kKeyBytes + 1);
    file.close();
    if (key.size() != kKeyBytes) {
        // Nothing sealed with a damaged key can be opened again; make room for a new one.
        qCWarning(lcPrefs) << "The key file is damaged; a new key is made";
        // The damaged file must go, because the later rename will not replace an existing file.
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
    // An empty path means no key file is used.
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The key is written under a temporary name and then renamed, so no reader ever sees a
    // half-written key.
    const QString temp = path + QStringLiteral(".new");
    // A leftover temporary file from an interrupted run is removed first; NewOnly would otherwise
    // refuse to open it.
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
    // QFile::rename does not replace an existing file. If another instance wrote the key file
    // meanwhile, this fails and makeKey reads that file instead.
    if (!written || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        return false;
    }
    return true;
#endif
}
