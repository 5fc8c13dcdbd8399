#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    void writeConfig(const QString &key, const QString &value) {
        QSettings file(Settings::configFilePath(), QSettings::IniFormat);
        file.setValue(key, value);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }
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
        QTest::newRow("file") << QStringLiteral("http://file:1") << QString() << none
                              << QStringLiteral("http://file:1");
        QTest::newRow("env over file")
            << QStringLiteral("http://file:1") << QStringLiteral("http://env:2") << none
            << QStringLiteral("http://env:2");
        QTest::newRow("argument over env")
            << QStringLiteral("http://file:1") << QStringLiteral("http://env:2")
            << QStringList{QStringLiteral("--api-url"), QStringLiteral("http://arg:3")}
            << QStringLiteral("http://arg:3");
        QTest::newRow("argument with =")
            << QString() << QString() << QStringList{QStringLiteral("--api-url=http://arg:4/")}
            << QStringLiteral("http://arg:4");
    }
    void sourcesOverrideInOrder() {
        QFETCH(QString, file);
        QFETCH(QString, env);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        if (!file.isEmpty())
            writeConfig(QStringLiteral("api-url"), file);
        if (!env.isEmpty())
            qputenv("TORAVI_API_URL", env.toUtf8());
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
        for (const char *opt :
             {"--api-url", "--support-phone", "--chat-host", "--website-host", "--update-url"})
            QVERIFY2(Settings::helpText().contains(QLatin1String(opt)), opt);
    }

    void missingValueIsAnErrorAndChangesNothing() {
        auto *s = Settings::instance();
        QVERIFY(s->load({}));
        QString error;
        QVERIFY(!s->load({QStringLiteral("--api-url")}, &error));
        QVERIFY(error.contains(QStringLiteral("--api-url")));
        QCOMPARE(s->apiUrl(), QStringLiteral("http://127.0.0.1:8787"));
    }

    void ownOptionsAreSeparatedFromOthers() {
        QCOMPARE(Settings::withoutOwnOptions({QStringLiteral("--api-url"), QStringLiteral("x"),
                                              QStringLiteral("--other"),
                                              QStringLiteral("--chat-host=y")}),
                 QStringList{QStringLiteral("--other")});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
