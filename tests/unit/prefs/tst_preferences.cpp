#include "prefs/shared_preferences_manager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Prefs = SharedPreferencesManager;

Q_DECLARE_METATYPE(PrefValue)

class TestPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString storePath() const { return dir->filePath(u"preferences.json"_s); }
    QString keyPath() const { return dir->filePath(u"preferences.key"_s); }

    // A store on this test's folder, its memory copy empty, as after a restart.
    void restart() {
        Prefs::Location location;
        location.filePath = storePath();
        location.secrets.keyFilePath = keyPath();
        location.secrets.useKeyring = false;
        Prefs::setLocation(location);
    }

    static PrefValue read(const QString &key) { return QCoro::waitFor(Prefs::readValue(key)); }
    static Prefs::WriteResult write(PrefEntries entries) {
        return QCoro::waitFor(Prefs::writePrefs(std::move(entries)));
    }

    QByteArray rawFile() const {
        QFile f(storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        restart();
    }

    void typedValuesSurviveARestart_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PrefValue>("value");
        QTest::newRow("text") << u"color"_s << PrefValue(u"Biru Tua"_s);
        QTest::newRow("empty text") << u"username"_s << PrefValue(QString());
        QTest::newRow("integer") << u"idUser"_s << PrefValue(qint64(9007199254740993));
        QTest::newRow("negative integer") << u"idUser"_s << PrefValue(qint64(-4));
        QTest::newRow("double") << u"idPerpustakaan"_s << PrefValue(2.0);
        QTest::newRow("fraction") << u"idPerpustakaan"_s << PrefValue(0.1);
        QTest::newRow("true") << u"isLogin"_s << PrefValue(true);
        QTest::newRow("false") << u"isLogin"_s << PrefValue(false);
        QTest::newRow("protected text") << u"access"_s << PrefValue(u"eyJ.tok.en"_s);
    }
    void typedValuesSurviveARestart() {
        QFETCH(QString, key);
        QFETCH(PrefValue, value);
        QVERIFY(write({{key, value}}).ok);
        QCOMPARE(read(key), value);
        restart();
        QCOMPARE(read(key), value);
    }

    void absentValueRemovesItsKey() {
        QVERIFY(write({{u"access"_s, u"old"_s}, {u"username"_s, u"siswa"_s}}).ok);
        QVERIFY(write({{u"isLogin"_s, true}, {u"access"_s, std::monostate{}}}).ok);
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
    }

    void entriesAreWrittenInOrder() {
        // The later entry for the same key wins, as the walk goes in insertion order.
        QVERIFY(write({{u"color"_s, u"Merah"_s}, {u"color"_s, u"Hijau"_s}}).ok);
        QCOMPARE(read(u"color"_s), PrefValue(u"Hijau"_s));
        QVERIFY(write({{u"color"_s, u"Ungu"_s}, {u"color"_s, std::monostate{}}}).ok);
        QCOMPARE(read(u"color"_s), PrefValue(std::monostate{}));
    }

    void unsupportedValueStopsTheWalk() {
        const PrefValue list = prefFromVariant(QVariantList{1, 2});
        const auto result =
            write({{u"username"_s, u"siswa"_s}, {u"idUser"_s, list}, {u"color"_s, u"Merah"_s}});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, u"Unsupported value type: QVariantList"_s);
        restart();
        QCOMPARE(read(u"username"_s), PrefValue(u"siswa"_s));
        QCOMPARE(read(u"idUser"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"color"_s), PrefValue(std::monostate{}));
    }

    void variantsMapOntoStoredTypes() {
        QCOMPARE(prefFromVariant(QVariant(3)), PrefValue(qint64(3)));
        QCOMPARE(prefFromVariant(QVariant(1.5)), PrefValue(1.5));
        QCOMPARE(prefFromVariant(QVariant(true)), PrefValue(true));
        QCOMPARE(prefFromVariant(QVariant(u"x"_s)), PrefValue(u"x"_s));
        QCOMPARE(prefFromVariant(QVariant()), PrefValue(std::monostate{}));
        QCOMPARE(prefFromVariant(QVariant(QDate(2024, 1, 1))),
                 PrefValue(UnsupportedPref{u"QDate"_s}));
    }

    void readOfAKeyNeverWrittenGivesNothing() {
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"kodePerpustakaan"_s)), std::nullopt);
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::nullopt);
    }

    void readAsAnotherTypeGivesNothing() {
        QVERIFY(write({{u"isLogin"_s, true}}).ok);
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(true));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"isLogin"_s)), std::nullopt);
    }

    void writePrefKeepsBooleansAndStoresTheRestAsText() {
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"isLogin"_s, true)));
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"access"_s, u"new-access"_s)));
        QVERIFY(QCoro::waitFor(Prefs::writePref(u"idUser"_s, 42)));
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
        QCOMPARE(read(u"access"_s), PrefValue(u"new-access"_s));
        QCOMPARE(read(u"idUser"_s), PrefValue(u"42"_s));
    }

    void tokensNeverReachTheDiskInClear() {
        const QString access = u"access-7f3a9c-SECRET"_s;
        const QString refresh = u"refresh-51be02-SECRET"_s;
        QVERIFY(write({{u"access"_s, access}, {u"refresh"_s, refresh}, {u"username"_s, u"siswa"_s}})
                    .ok);
        const QByteArray raw = rawFile();
        QVERIFY(raw.contains("siswa")); // the file is the one written
        QVERIFY(!raw.contains("7f3a9c"));
        QVERIFY(!raw.contains("51be02"));
        QVERIFY(!raw.contains("SECRET"));
        restart();
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"access"_s)), std::optional(access));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<QString>(u"refresh"_s)), std::optional(refresh));
    }

    void storeAndKeyFileAreTheUsersOnly() {
        QVERIFY(write({{u"access"_s, u"a"_s}}).ok);
        const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(QFile::exists(keyPath()));
        QCOMPARE(QFile::permissions(keyPath()) & (others | userOnly), userOnly);
        QCOMPARE(QFile::permissions(storePath()) & others, QFileDevice::Permissions());
    }

    void tokenSealedWithAnotherKeyReadsAsAbsent() {
        QVERIFY(write({{u"access"_s, u"secret"_s}, {u"color"_s, u"Merah"_s}}).ok);
        QVERIFY(QFile::remove(keyPath()));
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"color"_s), PrefValue(u"Merah"_s));
        // A new pair can be stored with the new key.
        QVERIFY(write({{u"access"_s, u"fresh"_s}}).ok);
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(u"fresh"_s));
    }

    void damagedFileReadsAsEmpty_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"isLogin\": tr");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("binary") << QByteArray("\x00\xff\x13", 3);
    }
    void damagedFileReadsAsEmpty() {
        QFETCH(QByteArray, content);
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        restart();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged"_s));
        QCOMPARE(read(u"isLogin"_s), PrefValue(std::monostate{}));
        QVERIFY(write({{u"isLogin"_s, true}}).ok);
        restart();
        QCOMPARE(read(u"isLogin"_s), PrefValue(true));
    }

    void damagedEntriesReadAsAbsent() {
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"access": "in clear", "refresh": {"sealed": "bm90IHNlYWxlZA=="},
                    "idUser": [1], "color": "Merah"})");
        f.close();
        restart();
        QCOMPARE(read(u"access"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"refresh"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"idUser"_s), PrefValue(std::monostate{}));
        QCOMPARE(read(u"color"_s), PrefValue(u"Merah"_s));
    }

    // Without a keyring (no session bus), the key must come from the file without hanging.
    void missingKeyringFallsBackToTheKeyFile() {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("a session bus is present; the user's keyring is left alone");
        Prefs::Location location;
        location.filePath = storePath();
        location.secrets.keyFilePath = keyPath();
        location.secrets.useKeyring = true;
        location.secrets.keyringService = u"velanto-toravi-test"_s;
        location.secrets.keyringTimeout = std::chrono::milliseconds(300);
        Prefs::setLocation(location);
        QVERIFY(write({{u"refresh"_s, u"r-token"_s}}).ok);
        QVERIFY(QFile::exists(keyPath()));
        restart();
        QCOMPARE(read(u"refresh"_s), PrefValue(u"r-token"_s));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
