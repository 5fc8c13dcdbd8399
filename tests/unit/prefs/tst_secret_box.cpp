// The key that seals the tokens stays one key, however slowly the system keyring answers: a
// fake keyring stands in for the real one.
#include "prefs/secret_box.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <sodium.h>

using namespace Qt::StringLiterals;
using Status = SecretBox::KeyringAnswer::Status;

namespace {

QByteArray randomKey() {
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    return key;
}

} // namespace

// Holds at most one key, like the entry of a real keyring. It answers at once, after a delay, or
// only when the test says so.
class FakeKeyring : public QObject {
    Q_OBJECT

public:
    std::optional<QByteArray> key;
    bool broken = false;
    bool silent = false; // answers only at answerNow()
    int delayMs = 0;
    int writes = 0;

    SecretBox::Keyring seam() {
        return {[this] { return read(); }, [this](QByteArray k) { return write(std::move(k)); }};
    }
    void answerNow() {
        silent = false;
        emit released();
    }

signals:
    void released();

private:
    QCoro::Task<SecretBox::KeyringAnswer> read() {
        QPointer<FakeKeyring> self(this);
        if (silent)
            co_await qCoro(this, &FakeKeyring::released);
        else if (delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (!self || broken)
            co_return SecretBox::KeyringAnswer{Status::Failed, {}};
        if (!key)
            co_return SecretBox::KeyringAnswer{Status::NotFound, {}};
        co_return SecretBox::KeyringAnswer{Status::Found, *key};
    }
    QCoro::Task<bool> write(QByteArray k) {
        ++writes;
        key = std::move(k);
        co_return true;
    }
};

class TestSecretBox : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeKeyring> keyring;

    QString keyPath() const { return dir->filePath(u"preferences.key"_s); }

    // A box as one run of the application has it. `patience` bounds the wait for a keyring that
    // may hold the only key.
    std::unique_ptr<SecretBox> box(bool useKeyring = true,
                                   std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        SecretBox::Options options;
        options.keyFilePath = keyPath();
        options.useKeyring = useKeyring;
        options.keyring = keyring->seam();
        options.keyringTimeout = std::chrono::milliseconds(30);
        options.keyringPatience = patience;
        return std::make_unique<SecretBox>(options);
    }
    static std::optional<QByteArray> seal(SecretBox &b, const QByteArray &plain) {
        return QCoro::waitFor(b.seal(plain));
    }
    static std::optional<QByteArray> open(SecretBox &b, const QByteArray &sealed) {
        return QCoro::waitFor(b.open(sealed));
    }
    void writeKeyFile(const QByteArray &key) {
        QFile file(keyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(key);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        QSKIP("Windows seals with the user's data protection, without a key of ours");
#endif
        QVERIFY(sodium_init() >= 0);
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        keyring = std::make_unique<FakeKeyring>();
    }

    // The keyring has held the key before and does not answer now: nothing is sealed or opened
    // with a key made meanwhile, and the stored value opens once the keyring answers.
    void silentKeyringMakesNoSecondKey() {
        QByteArray sealed;
        {
            auto first = box();
            sealed = seal(*first, "token-1").value_or(QByteArray());
            QVERIFY(!sealed.isEmpty());
            QCOMPARE(first->keySource(), u"keyring"_s);
        }
        QVERIFY(keyring->key);
        const QByteArray keyBefore = *keyring->key;
        QVERIFY(!QFile::exists(keyPath()));

        keyring->silent = true;
        auto next = box(true, std::chrono::milliseconds(100));
        // Asked twice (to open, to seal), it is said twice.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not answer"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not answer"_s));
        QCOMPARE(open(*next, sealed), std::nullopt);
        QCOMPARE(seal(*next, "token-2"), std::nullopt);
        QVERIFY(!QFile::exists(keyPath()));
        QCOMPARE(keyring->key, std::optional(keyBefore));
        QCOMPARE(keyring->writes, 1);

        QSignalSpy answered(next.get(), &SecretBox::keyringAnswered);
        keyring->answerNow();
        QVERIFY(!answered.isEmpty() || answered.wait());
        QCOMPARE(open(*next, sealed), std::optional(QByteArray("token-1")));
        QCOMPARE(next->keySource(), u"keyring"_s);
        QVERIFY(!QFile::exists(keyPath()));
    }

    // A value opens with whichever key sealed it, and new values are sealed with that key, so
    // the next run opens them with it too.
    void valuesOpenWithWhicheverKeySealedThem_data() {
        QTest::addColumn<QString>("sealedWith"); // "keyring" or "file"
        QTest::addColumn<int>("keyringDelayMs"); // in the second run; -1: it fails
        QTest::addColumn<bool>("keyBeside");     // the other place holds a key of its own
        QTest::newRow("file's key, keyring answers with another") << u"file"_s << 0 << true;
        QTest::newRow("file's key, keyring late") << u"file"_s << 100 << true;
        QTest::newRow("file's key, keyring broken") << u"file"_s << -1 << true;
        QTest::newRow("keyring's key, a key file beside it") << u"keyring"_s << 0 << true;
        QTest::newRow("keyring's key, keyring late, a key file beside it")
            << u"keyring"_s << 100 << true;
        QTest::newRow("keyring's key, keyring late, no key file") << u"keyring"_s << 100 << false;
    }
    void valuesOpenWithWhicheverKeySealedThem() {
        QFETCH(QString, sealedWith);
        QFETCH(int, keyringDelayMs);
        QFETCH(bool, keyBeside);
        const bool fileFirst = sealedWith == u"file"_s;
        QByteArray stored;
        {
            auto first = box(!fileFirst);
            stored = seal(*first, "stored-token").value_or(QByteArray());
            QVERIFY(!stored.isEmpty());
            QCOMPARE(first->keySource(), sealedWith);
        }
        if (keyBeside && fileFirst)
            keyring->key = randomKey();
        else if (keyBeside)
            writeKeyFile(randomKey());
        const auto readKeyFile = [&]() -> std::optional<QByteArray> {
            QFile f(keyPath());
            return f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
        };
        const std::optional<QByteArray> fileKey = readKeyFile();
        const auto keyringKey = keyring->key;
        keyring->delayMs = std::max(keyringDelayMs, 0);
        keyring->broken = keyringDelayMs < 0;

        QByteArray fresh;
        {
            auto second = box();
            QCOMPARE(open(*second, stored), std::optional(QByteArray("stored-token")));
            QCOMPARE(second->keySource(), sealedWith);
            fresh = seal(*second, "fresh-token").value_or(QByteArray());
            QVERIFY(!fresh.isEmpty());
        }
        // No key was made or replaced on the way.
        QCOMPARE(keyring->key, keyringKey);
        QCOMPARE(readKeyFile(), fileKey);

        // The new value opens where only the key of its kind is at hand.
        keyring->delayMs = 0;
        keyring->broken = false;
        if (!fileFirst)
            QFile::remove(keyPath());
        auto third = box(!fileFirst);
        QCOMPARE(open(*third, fresh), std::optional(QByteArray("fresh-token")));
    }

    // A first start with a keyring that is slow and has never held the key: the file takes a
    // key, and the keyring's late answer changes nothing in the runs after.
    void newKeyWhenNoneCanExist() {
        keyring->silent = true;
        QByteArray sealed;
        {
            auto first = box();
            sealed = seal(*first, "token-1").value_or(QByteArray());
            QVERIFY(!sealed.isEmpty());
            QCOMPARE(first->keySource(), u"file"_s);
            keyring->answerNow();
        }
        QCOMPARE(keyring->writes, 0);
        auto next = box();
        QCOMPARE(open(*next, sealed), std::optional(QByteArray("token-1")));
        QCOMPARE(next->keySource(), u"file"_s);
        QCOMPARE(keyring->writes, 0);
    }
};

QTEST_GUILESS_MAIN(TestSecretBox)
#include "tst_secret_box.moc"
