/*
 * Tests the Settings singleton, which takes its values from built-in defaults, an INI config file
 * under the user's config folder, environment variables and command-line arguments. A temporary
 * folder stands in for the config home for the whole run. cleanup removes the file and
 * TORAVI_API_URL so that no row leaks into the next. The tests call load() with argument lists and
 * then check the accessors, the error text returned through the optional pointer, helpText(), and
 * withoutOwnOptions(). Because the instance is shared, several tests first call load({}) to start
 * from the defaults.
 */
#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;

// home lives as long as the test object, so every test shares one config folder for the whole run.
class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Writes through QSettings in INI format to the very path Settings reports. QSettings writes
    // pending changes when it is destroyed at the end of this scope, so the file is on disk before
    // load() is called.
    void writeConfig(const QString &key, const QString &value) {
        QSettings file(Settings::configFilePath(), QSettings::IniFormat);
        file.setValue(key, value);
    }

private slots:
    // XDG_CONFIG_HOME is pointed at the temporary folder before any test asks for the path. The
    // first test checks that the config path falls inside it.
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }
    // The file and TORAVI_API_URL are cleared after every function and row. TORAVI_SHARED_COMPUTER
    // is unset by its own test right after use.
    void cleanup() {
        QFile::remove(Settings::configFilePath());
        qunsetenv("TORAVI_API_URL");
    }

    void configFileLivesInTheUsersConfigFolder() {
        QVERIFY(Settings::configFilePath().startsWith(home.path()));
    }

    // Later sources win: defaults, then the config file, then the environment, then arguments.
    void sourcesOverrideInOrder_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("default") << QString() << QString() << none
                                 << QStringLiteral("http://127.0.0.1:8787");
        QTest::newRow("file") << QStringLiteral("https://file.example:1") << QString() << none
                              << QStringLiteral("https://file.example:1");
        QTest::newRow("env over file")
            << QStringLiteral("https://file.example:1") << QStringLiteral("https://env.example:2")
            << none << QStringLiteral("https://env.example:2");
        QTest::newRow("argument over env")
            << QStringLiteral("https://file.example:1") << QStringLiteral("https://env.example:2")
            << QStringList{QStringLiteral("--api-url"), QStringLiteral("https://arg.example:3")}
            << QStringLiteral("https://arg.example:3");
        QTest::newRow("argument with =")
            << QString() << QString()
            << QStringList{QStringLiteral("--api-url=https://arg.example:4/")}
            << QStringLiteral("https://arg.example:4");
    }
    void sourcesOverrideInOrder() {
        QFETCH(QString, file);
        QFETCH(QString, env);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // An empty column means that source is left out, so each row sets only the layers it
        // names.
        if (!file.isEmpty())
            writeConfig(QStringLiteral("api-url"), file);
        if (!env.isEmpty())
            qputenv("TORAVI_API_URL", env.toUtf8());
        // Each row relies on load() reading all sources afresh, since the same instance served the
        // rows before.
        auto *s = Settings::instance();
        QVERIFY(s->load(args));
        QCOMPARE(s->apiUrl(), expected);
    }

    void everySettingHasItsOption() {
        auto *s = Settings::instance();
        QVERIFY(s->load({QStringLiteral("--support-phone"), QStringLiteral("62811"),
                         QStringLiteral("--chat-host"), QStringLiteral("chat.example"),
                         QStringLiteral("--website-host"), QStringLiteral("web.example"),
                         QStringLiteral("--update-url"), QStringLiteral("https://u.example/x")}));
        QCOMPARE(s->supportPhone(), QStringLiteral("62811"));
        QCOMPARE(s->chatHost(), QStringLiteral("chat.example"));
        QCOMPARE(s->websiteHost(), QStringLiteral("web.example"));
        QCOMPARE(s->updateUrl(), QStringLiteral("https://u.example/x"));
        // Every option with a value must also appear in the help text. The option name doubles as
        // the failure message.
        for (const char *opt :
             {"--api-url", "--support-phone", "--chat-host", "--website-host", "--update-url"})
            QVERIFY2(Settings::helpText().contains(QLatin1String(opt)), opt);
    }

    // A lab computer is set up by a switch on the command line, its variable or the file; the
    // idle time is a number of minutes, and a value that means nothing is refused at start.
    void sharedComputerAndIdleMinutes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("minutes");
        QTest::newRow("default") << QStringList() << QByteArray() << true << false << 15;
        QTest::newRow("switch alone")
            << QStringList{u"--shared-computer"_s} << QByteArray() << true << true << 15;
        // The switch takes no value, so the option after it is not swallowed as its value and
        // still sets 5 minutes.
        QTest::newRow("switch before another option")
            << QStringList{u"--shared-computer"_s, u"--idle-sign-out-minutes"_s, u"5"_s}
            << QByteArray() << true << true << 5;
        // The argument beats the environment: "=0" switches the shared mode off even with
        // TORAVI_SHARED_COMPUTER set to "1".
        QTest::newRow("switch with =0")
            << QStringList{u"--shared-computer=0"_s} << QByteArray("1") << true << false << 15;
        QTest::newRow("environment") << QStringList() << QByteArray("1") << true << true << 15;
        QTest::newRow("environment yes")
            << QStringList() << QByteArray("yes") << true << true << 15;
        // Only recognised values are accepted; "maybe" makes load() fail with an error.
        QTest::newRow("nonsense switch")
            << QStringList{u"--shared-computer=maybe"_s} << QByteArray() << false << false << 15;
        // Zero minutes and a word instead of a number are both refused at start, and the default
        // 15 stays.
        QTest::newRow("no minutes")
            << QStringList{u"--idle-sign-out-minutes=0"_s} << QByteArray() << false << false << 15;
        QTest::newRow("words for minutes") << QStringList{u"--idle-sign-out-minutes"_s, u"lima"_s}
                                           << QByteArray() << false << false << 15;
    }
    void sharedComputerAndIdleMinutes() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, env);
        QFETCH(bool, accepted);
        QFETCH(bool, shared);
        QFETCH(int, minutes);
        auto *s = Settings::instance();
        // load({}) first puts every value back to its default. The variable is set only
        // afterwards, so it affects the second load alone and is unset straight after.
        QVERIFY(s->load({}));
        if (!env.isEmpty())
            qputenv("TORAVI_SHARED_COMPUTER", env);
        QString error;
        QCOMPARE(s->load(args, &error), accepted);
        qunsetenv("TORAVI_SHARED_COMPUTER");
        // An error text is produced exactly when load() refuses.
        QCOMPARE(error.isEmpty(), accepted);
        // On refusal the expected values are those of the earlier load({}), so a failed load
        // leaves them as they were.
        QCOMPARE(s->sharedComputer(), shared);
        QCOMPARE(s->idleSignOutMinutes(), minutes);
        // The application's own options are not handed on to Qt.
        QVERIFY(Settings::withoutOwnOptions(args).isEmpty());
        QVERIFY(Settings::helpText().contains(u"--shared-computer"_s));
        QVERIFY(Settings::helpText().contains(u"--idle-sign-out-minutes VALUE"_s));
    }

    void missingValueIsAnErrorAndChangesNothing() {
        auto *s = Settings::instance();
        QVERIFY(s->load({}));
        QString error;
        // "--api-url" as the last argument has no value: load() fails, names the option, and the
        // API root keeps its default.
        QVERIFY(!s->load({QStringLiteral("--api-url")}, &error));
        QVERIFY(error.contains(QStringLiteral("--api-url")));
        QCOMPARE(s->apiUrl(), QStringLiteral("http://127.0.0.1:8787"));
    }

    // Every request carries the bearer token and sign-in sends a password digest: an API root
    // that would carry them in clear over the network is refused at start, naming the setting.
    void apiRootMustKeepTokensOffTheWire_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << QStringLiteral("https://perpus.example/api") << true;
        QTest::newRow("https on an address") << QStringLiteral("https://10.0.0.5:8443") << true;
        // On plain http only loopback passes: any 127.x address, "localhost" in any letter case,
        // and [::1].
        QTest::newRow("http on 127.0.0.1") << QStringLiteral("http://127.0.0.1:8787") << true;
        QTest::newRow("http on 127.x") << QStringLiteral("http://127.8.9.10") << true;
        QTest::newRow("http on localhost") << QStringLiteral("http://localhost:8787") << true;
        QTest::newRow("http on LOCALHOST") << QStringLiteral("http://LOCALHOST:8787") << true;
        QTest::newRow("http on ::1") << QStringLiteral("http://[::1]:8787") << true;
        QTest::newRow("http on a host name") << QStringLiteral("http://perpus.example") << false;
        QTest::newRow("http on a LAN address") << QStringLiteral("http://10.0.0.5:8787") << false;
        QTest::newRow("http on 128.0.0.1") << QStringLiteral("http://128.0.0.1") << false;
        QTest::newRow("loopback-looking host name")
            << QStringLiteral("http://127.0.0.1.perpus.example") << false;
        QTest::newRow("localhost as a subdomain")
            << QStringLiteral("http://localhost.perpus.example") << false;
        QTest::newRow("another scheme") << QStringLiteral("ftp://perpus.example") << false;
        // A bare word has no scheme and is refused like any non-http(s) address.
        QTest::newRow("no address") << QStringLiteral("perpustakaan") << false;
    }
    void apiRootMustKeepTokensOffTheWire() {
        QFETCH(QString, root);
        QFETCH(bool, accepted);
        auto *s = Settings::instance();
        QVERIFY(s->load({}));
        QString error;
        // On refusal the error names the setting and repeats the rejected root, and the API root
        // falls back to the default.
        QCOMPARE(s->load({QStringLiteral("--api-url"), root}, &error), accepted);
        if (accepted) {
            QVERIFY(error.isEmpty());
            QCOMPARE(s->apiUrl(), root);
        } else {
            QVERIFY2(error.contains(QStringLiteral("api-url")), qPrintable(error));
            QVERIFY2(error.contains(root), qPrintable(error));
            QCOMPARE(s->apiUrl(), QStringLiteral("http://127.0.0.1:8787"));
        }
        // The same holds for the other sources.
        qputenv("TORAVI_API_URL", root.toUtf8());
        QCOMPARE(s->load({}), accepted);
    }

    void ownOptionsAreSeparatedFromOthers() {
        // "--api-url" and its separate value "x" are both removed, as is "--chat-host=y"; only the
        // foreign "--other" remains.
        QCOMPARE(Settings::withoutOwnOptions({QStringLiteral("--api-url"), QStringLiteral("x"),
                                              QStringLiteral("--other"),
                                              QStringLiteral("--chat-host=y")}),
                 QStringList{QStringLiteral("--other")});
    }
};

// No window is needed, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
