// What the information screens say about the application: the update date taken from the
// start-up check, the version, the highlights, the release notes and the footer's links.
#include "app/app_setup.h"
#include "presentation/about_app/about_app.h"
#include "presentation/splash/splash_controller.h"
#include "shared/launch_url.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Makes the statically linked QML module available to every engine, so the component text "import
// Toravi" in the release-notes test can resolve.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace signin_test;
using Json = nlohmann::ordered_json;

namespace {

// The android entry is always the same; the "iOS" key is added only when the argument is not a
// discarded JSON value, so passing Json(value_t::discarded) gives an answer with no "iOS" key at
// all.
Reply validAnswer(const Json &iOS) {
    Json version = {{"android", {{"updatedAt", "2020-01-01"}, {"versionName", "1.0.0"}}}};
    if (!iOS.is_discarded())
        version["iOS"] = iOS;
    return Reply::json(200, {{"result", {{"user", {{"id", "u-1"}}}, {"version", version}}}});
}

} // namespace

// Lets Reply be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Reply)

class TestAboutApp : public QObject {
    Q_OBJECT

    TempPreferences prefs;

private slots:
    // Puts back the default link opener and empties the registry after each test;
    // beforeAnyCheckTheDateIsADash runs after the update-date test, which leaves a
    // SplashController registered as permanent.
    void cleanup() {
        Links::setOpener({});
        Registry::instance()->reset();
    }

    // The expected version and date are literals, so they must change whenever the application's
    // version does.
    void versionAndReleaseDate() {
        QCOMPARE(AboutApp::versionText(), u"v1.2.7"_s);
        QCOMPARE(AboutApp::instance()->releaseDate(), u"18 Maret 2024"_s);
    }

    // The "Apa yang baru?" section as the screen builds it: hidden without notes (this
    // version has none), else the heading and one line per note.
    void releaseNotesShowOnlyWhenThereAreSome_data() {
        QTest::addColumn<QString>("lines"); // QML for the section's lines; empty: the app's own
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("this version's") << QString() << QStringList();
        QTest::newRow("none") << u"[]"_s << QStringList();
        QTest::newRow("two notes")
            << u"[\"Cari isi buku lebih cepat\", \"Tampilan baru\"]"_s
            << QStringList{u"Apa yang baru?"_s, u"Cari isi buku lebih cepat"_s, u"Tampilan baru"_s};
    }
    void releaseNotesShowOnlyWhenThereAreSome() {
        QFETCH(QString, lines);
        QFETCH(QStringList, shown);
        QQmlEngine engine;
        AppSetup::prepareEngine(engine);
        QQmlComponent component(&engine);
        // With `lines` empty nothing is added, giving "AboutAppReleaseNote { width: 300 }"; with
        // "[]" the text becomes "AboutAppReleaseNote { width: 300; lines: [] }".
        const QString assigned = lines.isEmpty() ? QString() : u"; lines: "_s + lines;
        component.setData(
            (u"import Toravi\nAboutAppReleaseNote { width: 300"_s + assigned + u" }"_s).toUtf8(),
            QUrl());
        // The caller owns what create() returns, so the unique_ptr deletes the section before the
        // engine goes.
        std::unique_ptr<QObject> root(component.create());
        // On a QML error create() returns null, and errorString says why.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *section = qobject_cast<QQuickItem *>(root.get());
        QVERIFY(section);
        QCOMPARE(section->isVisible(), !shown.isEmpty());
        QStringList texts;
        // Only direct children that have a "text" property are read, in child order.
        for (const QQuickItem *child : section->childItems())
            if (child->metaObject()->indexOfProperty("text") >= 0)
                texts << child->property("text").toString();
        // The heading is a child even when the section is hidden, so "nothing shown" still finds
        // exactly the heading.
        QCOMPARE(texts, shown.isEmpty() ? QStringList{u"Apa yang baru?"_s} : shown);
    }

    void fiveNumberedHighlights() {
        const QStringList features = AboutApp::features();
        QCOMPARE(features.size(), 5);
        for (int i = 0; i < features.size(); ++i) {
            // For i = 0 the prefix is "1.  ": the number, a dot and two spaces; the next check
            // forbids a third space, and the one after it requires some text.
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
        // The date is shown exactly as received, not reformatted.
        QTest::newRow("as received")
            << validAnswer({{"updatedAt", "2026-01-15T00:00:00.000Z"}, {"versionCode", 16}})
            << u"2026-01-15T00:00:00.000Z"_s;
        QTest::newRow("any text, untouched")
            << validAnswer({{"updatedAt", "15 Januari 2026"}}) << u"15 Januari 2026"_s;
        QTest::newRow("no update date") << validAnswer({{"versionName", "1.2.7"}}) << u"-"_s;
        QTest::newRow("no iOS entry") << validAnswer(Json(Json::value_t::discarded)) << u"-"_s;
        // A refused check shows "-", the same as an answer without a date.
        QTest::newRow("refused check") << message(401, "Token tidak ditemukan") << u"-"_s;
    }
    void updateDateComesFromTheStartUpCheck() {
        QFETCH(Reply, answer);
        QFETCH(QString, shown);
        // Each row gets its own server, and pointApiAt makes the API ask it.
        ScriptServer server;
        server.on("/auth/validate", answer);
        pointApiAt(server.url());
        Registry *registry = Registry::instance();
        Navigator nav(registry);
        // The start-up screen is on top while its check runs; this test puts the check's
        // controller in place itself.
        RouteTable routes = AppRoutes::pages();
        // With the splash route's binding cleared, opening it creates no controller; the one made
        // below is registered as permanent and removed by cleanup.
        for (RouteDef &route : routes)
            if (route.name == Routes::splash)
                route.binding = {};
        nav.setRoutes(routes);
        nav.clearAndOpen(Routes::splash);
        auto *splash = new SplashController(&nav);
        registry->putPermanent(splash);
        QCOMPARE(AboutApp::updateDate(), u"-"_s); // nothing received yet
        // Runs the check to completion against the scripted answer.
        QCoro::waitFor(splash->check());
        QCOMPARE(AboutApp::updateDate(), shown);
    }

    // Relies on cleanup having reset the registry after the update-date test.
    void beforeAnyCheckTheDateIsADash() {
        QVERIFY(!Registry::instance()->isRegistered<SplashController>());
        QCOMPARE(AboutApp::updateDate(), u"-"_s);
    }

    void websitePages_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("terms");
        // A bare host gets https; a loopback address or localhost gets http; a host given with its
        // own scheme and a trailing slash keeps that scheme and gains no second slash.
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
        // Records each URL and reports success, so no browser opens.
        Links::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(AboutApp::openPrivacyPolicy());
        QVERIFY(AboutApp::openTerms());
        // The privacy page is opened first, then the terms, in the order of the calls.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).toString(), privacy);
        QCOMPARE(opened.at(1).toString(), terms);
    }
};

QTEST_MAIN(TestAboutApp)
#include "tst_about_app.moc"
