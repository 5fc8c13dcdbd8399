// What the information screens say about the application: the update date taken from the
// start-up check, the version, the highlights and the footer's links.
#include "presentation/about_app/about_app.h"
#include "presentation/splash/splash_controller.h"
#include "shared/launch_url.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

using namespace signin_test;
using Json = nlohmann::ordered_json;

namespace {

Reply validAnswer(const Json &iOS) {
    Json version = {{"android", {{"updatedAt", "2020-01-01"}, {"versionName", "1.0.0"}}}};
    if (!iOS.is_discarded())
        version["iOS"] = iOS;
    return Reply::json(200, {{"result", {{"user", {{"id", "u-1"}}}, {"version", version}}}});
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestAboutApp : public QObject {
    Q_OBJECT

    TempPreferences prefs;

private slots:
    void cleanup() {
        Links::setOpener({});
        Registry::instance()->reset();
    }

    void versionAndReleaseDate() {
        QCOMPARE(AboutApp::versionText(), u"v1.2.7"_s);
        QCOMPARE(AboutApp::instance()->releaseDate(), u"18 Maret 2024"_s);
        // No release notes in this version: the section stays hidden.
        QVERIFY(AboutApp::instance()->releaseNotes().isEmpty());
    }

    void fiveNumberedHighlights() {
        const QStringList features = AboutApp::features();
        QCOMPARE(features.size(), 5);
        for (int i = 0; i < features.size(); ++i) {
            const QString prefix = QString::number(i + 1) + u".  "_s;
            QVERIFY2(features[i].startsWith(prefix), qPrintable(features[i]));
            QVERIFY(!features[i].mid(prefix.size()).startsWith(u' '));
            QVERIFY(features[i].size() > prefix.size());
        }
    }

    // What the validation answer held for "iOS", and what the screen shows for it.
    void updateDateComesFromTheStartUpCheck_data() {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as received")
            << validAnswer({{"updatedAt", "2026-01-15T00:00:00.000Z"}, {"versionCode", 16}})
            << u"2026-01-15T00:00:00.000Z"_s;
        QTest::newRow("any text, untouched")
            << validAnswer({{"updatedAt", "15 Januari 2026"}}) << u"15 Januari 2026"_s;
        QTest::newRow("no update date") << validAnswer({{"versionName", "1.2.7"}}) << u"-"_s;
        QTest::newRow("no iOS entry") << validAnswer(Json(Json::value_t::discarded)) << u"-"_s;
        QTest::newRow("refused check") << message(401, "Token tidak ditemukan") << u"-"_s;
    }
    void updateDateComesFromTheStartUpCheck() {
        QFETCH(Reply, answer);
        QFETCH(QString, shown);
        ScriptServer server;
        server.on("/auth/validate", answer);
        pointApiAt(server.url());
        Registry *registry = Registry::instance();
        Navigator nav(registry);
        // The start-up screen is on top while its check runs; this test puts the check's
        // controller in place itself.
        RouteTable routes = AppRoutes::pages();
        for (RouteDef &route : routes)
            if (route.name == Routes::splash)
                route.binding = {};
        nav.setRoutes(routes);
        nav.clearAndOpen(Routes::splash);
        auto *splash = new SplashController(&nav);
        registry->putPermanent(splash);
        QCOMPARE(AboutApp::updateDate(), u"-"_s); // nothing received yet
        QCoro::waitFor(splash->check());
        QCOMPARE(AboutApp::updateDate(), shown);
    }

    void beforeAnyCheckTheDateIsADash() {
        QVERIFY(!Registry::instance()->isRegistered<SplashController>());
        QCOMPARE(AboutApp::updateDate(), u"-"_s);
    }

    void websitePages_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("terms");
        QTest::newRow("a web host")
            << u"velanto.example"_s << u"https://velanto.example/kebijakanprivasi"_s
            << u"https://velanto.example/syaratdanketentuan"_s;
        QTest::newRow("this machine speaks http")
            << u"127.0.0.1:8787"_s << u"http://127.0.0.1:8787/kebijakanprivasi"_s
            << u"http://127.0.0.1:8787/syaratdanketentuan"_s;
        QTest::newRow("localhost")
            << u"localhost:9000"_s << u"http://localhost:9000/kebijakanprivasi"_s
            << u"http://localhost:9000/syaratdanketentuan"_s;
        QTest::newRow("a scheme of its own")
            << u"http://intranet.sekolah.test/"_s
            << u"http://intranet.sekolah.test/kebijakanprivasi"_s
            << u"http://intranet.sekolah.test/syaratdanketentuan"_s;
    }
    void websitePages() {
        QFETCH(QString, host);
        QFETCH(QString, privacy);
        QFETCH(QString, terms);
        Settings::Values values = Settings::instance()->values();
        values.websiteHost = host;
        Settings::instance()->setValues(values);
        QList<QUrl> opened;
        Links::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(AboutApp::openPrivacyPolicy());
        QVERIFY(AboutApp::openTerms());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).toString(), privacy);
        QCOMPARE(opened.at(1).toString(), terms);
    }
};

QTEST_MAIN(TestAboutApp)
#include "tst_about_app.moc"
