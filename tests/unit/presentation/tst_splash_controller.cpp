// The start-up check of the stored sign-in against a loopback server: where each answer leads,
// in which colours, and what the error dialog's two actions do.
#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "presentation/splash/splash_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/api_shell.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace signin_test;
using Outcome = SplashController::Outcome;

namespace {

Reply validAnswer() {
    return Reply::json(
        200, {{"result",
               {{"user", {{"id", "u-1"}, {"username", "siswa"}, {"role", {{"nama", "Anggota"}}}}},
                {"version",
                 {{"android", {{"versionCode", 16}, {"versionName", "1.2.7"}}},
                  {"iOS", {{"versionCode", 16}, {"versionName", "1.2.7"}}}}}}}});
}

// The application's routes, but "/splash" without its binding: each test makes its own
// controller instead of the one the binding would start.
RouteTable routesWithoutSplashBinding() {
    RouteTable routes = AppRoutes::pages();
    for (auto &r : routes)
        if (r.name == u"/splash"_s)
            r.binding = {};
    return routes;
}

constexpr QRgb kDefaultPrimary = 0xFF3DA3DC;

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestSplashController : public QObject {
    Q_OBJECT

    TempPreferences prefs;
    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Navigator> nav;

private slots:

    void init() {
        server = std::make_unique<ScriptServer>();
        pointApiAt(server->url());
        registry = std::make_unique<Registry>(nullptr);
        nav = std::make_unique<Navigator>(registry.get());
        nav->setRoutes(routesWithoutSplashBinding());
        nav->setOverlays(AppRoutes::overlays());
        nav->clearAndOpen(u"/splash"_s);
        QVERIFY(storePrefs({{u"access"_s, PrefValue()}, {u"color"_s, PrefValue()}}));
        resetTheme();
    }

    void cleanup() {
        // The binding tests leave the run's one controller in the application's registry.
        Registry::instance()->reset();
        nav.reset();
        registry.reset();
        server.reset();
    }

    void checkLeadsWhereTheAnswerSays_data() {
        QTest::addColumn<QString>("storedColor");
        QTest::addColumn<Reply>("answer"); // none: the service cannot be reached
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<uint>("primary");

        const QStringList signIn{u"/auth-library"_s};
        const QStringList dialog{u"/splash"_s, Routes::splashErrorDialog};
        QTest::newRow("new device: refused, default colours")
            << QString() << message(401, "Token tidak ditemukan") << int(Outcome::SignIn) << signIn
            << uint(kDefaultPrimary);
        QTest::newRow("valid sign-in: home in the stored colour")
            << u"Vovad"_s << validAnswer() << int(Outcome::Home) << QStringList{u"/"_s}
            << uint(0xFF00AB14);
        QTest::newRow("valid sign-in without a stored colour")
            << QString() << validAnswer() << int(Outcome::Home) << QStringList{u"/"_s}
            << uint(kDefaultPrimary);
        QTest::newRow("no connection: dialog in the stored colour")
            << u"Zodedo"_s << Reply{} << int(Outcome::NoConnection) << dialog << uint(0xFF158694);
        QTest::newRow("refused sign-in keeps the colours as they are")
            << u"Vovad"_s << message(401, "Waktu login sudah habis, silakan login kembali")
            << int(Outcome::SignIn) << signIn << uint(kDefaultPrimary);
        QTest::newRow("server fault counts as a refusal")
            << u"Vovad"_s << Reply::text(500, "Internal Server Error") << int(Outcome::SignIn)
            << signIn << uint(kDefaultPrimary);
    }
    void checkLeadsWhereTheAnswerSays() {
        QFETCH(QString, storedColor);
        QFETCH(Reply, answer);
        QFETCH(int, outcome);
        QFETCH(QStringList, stack);
        QFETCH(uint, primary);
        QVERIFY(storePrefs({{u"color"_s, textOrNothing(storedColor)}}));
        const bool reachable = outcome != int(Outcome::NoConnection);
        if (reachable)
            server->on("/auth/validate", answer);
        else
            pointApiAt(unreachableUrl());

        SplashController controller(nav.get());
        QCOMPARE(int(QCoro::waitFor(controller.check())), outcome);

        QCOMPARE(nav->names(), stack);
        QCOMPARE(AppTheme::instance()->primary().rgba(), primary);
        QCOMPARE(registry->session()->validation().has_value(), outcome == int(Outcome::Home));
        QVERIFY(!controller.isChecking());
        const auto sent = server->requestsTo("/auth/validate");
        QCOMPARE(sent.size(), reachable ? 1 : 0);
        if (reachable)
            QCOMPARE(sent.first().method, QByteArray("POST"));
    }

    // The splash handles its own refused check: the shell's reaction to an ended sign-in must
    // not open the library screen a second time under it (two screens built, two controllers).
    void refusedCheckOpensTheLibraryScreenOnce_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no token") << QByteArray("Token tidak ditemukan");
        QTest::newRow("ended") << QByteArray("Waktu login sudah habis, silakan login kembali");
    }
    void refusedCheckOpensTheLibraryScreenOnce() {
        QFETCH(QByteArray, text);
        ApiShell::connectNavigator(APIClient::instance()->interceptor(), nav.get());
        const auto rewire = qScopeGuard([] { ApiShell::connectNavigator(); });
        server->on("/auth/validate", message(401, text.constData()));
        QSignalSpy entered(nav.get(), &QAbstractItemModel::rowsInserted);
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::SignIn);
        QCoreApplication::processEvents();
        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QCOMPARE(entered.count(), 1);
    }

    // An answer that arrives after the stack has left the splash leads nowhere.
    void lateAnswerLeavesTheNewScreen_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Reply>("answer");
        QTest::newRow("refused") << true << message(401, "Token tidak ditemukan");
        QTest::newRow("valid") << true << validAnswer();
        QTest::newRow("no connection") << false << Reply{};
    }
    void lateAnswerLeavesTheNewScreen() {
        QFETCH(bool, reachable);
        QFETCH(Reply, answer);
        if (reachable)
            server->on("/auth/validate", answer.delayed(200));
        else
            pointApiAt(unreachableUrl());
        SplashController controller(nav.get());
        auto check = controller.check();
        nav->clearAndOpen(Routes::authUser);
        QCOMPARE(QCoro::waitFor(std::move(check)), Outcome::Superseded);
        QCOMPARE(nav->names(), QStringList{Routes::authUser});
        QVERIFY(!controller.isChecking());
    }

    void storedTokenTravelsWithTheCheck() {
        QVERIFY(storePrefs({{u"access"_s, u"access-token-1"_s}}));
        server->on("/auth/validate", validAnswer());
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::Home);
        QCOMPARE(server->requests().first().header("Authorization"),
                 QByteArray("Bearer access-token-1"));
    }

    void errorDialogCannotBeDismissed() {
        pointApiAt(unreachableUrl());
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::NoConnection);
        QVERIFY(!nav->dismissTop());
        QCOMPARE(nav->currentName(), Routes::splashErrorDialog);
        // A second check without a connection does not stack a second dialog.
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::NoConnection);
        QCOMPARE(nav->names(), (QStringList{u"/splash"_s, Routes::splashErrorDialog}));
    }

    void reloadClosesDialogAndSnackbarAndChecksAgain() {
        pointApiAt(unreachableUrl());
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::NoConnection);
        // The service is back.
        server->on("/auth/validate", validAnswer());
        pointApiAt(server->url());
        Snackbar::instance()->show(Qt::red, u"Terjadi kesalahan koneksi"_s);
        QTRY_VERIFY(Snackbar::instance()->isVisible());

        controller.reload();
        // The dialog goes at once, the splash page under it stays for the new check.
        QCOMPARE(nav->names(), QStringList{u"/splash"_s});
        QTRY_VERIFY(!Snackbar::instance()->isVisible());
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});
        QCOMPARE(server->requestsTo("/auth/validate").size(), 1);
    }

    void reloadRetriesAsOftenAsAsked() {
        pointApiAt(unreachableUrl());
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::NoConnection);
        for (int attempt = 0; attempt < 2; ++attempt) {
            controller.reload();
            QCOMPARE(nav->names(), QStringList{u"/splash"_s});
            QVERIFY(controller.isChecking());
            QTRY_VERIFY(!controller.isChecking());
            QCOMPARE(nav->names(), (QStringList{u"/splash"_s, Routes::splashErrorDialog}));
        }
    }

    void modeOfflineOpensTheOfflineLibrary() {
        pointApiAt(unreachableUrl());
        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::NoConnection);
        controller.openOffline();
        QCOMPARE(nav->names(), QStringList{u"/offline"_s});
    }

    void versionTextNamesTheApplicationVersion() {
        SplashController controller(nav.get());
        QCOMPARE(controller.versionText(), u"Version 1.2.7"_s);
    }

    // The binding as the application runs it: entering "/splash" on the application's navigator
    // makes the one controller of the run, which checks and leads on; entering "/splash" again
    // keeps that controller and checks again.
    void bindingChecksAtEachEntryAndKeepsItsController() {
        server->on("/auth/validate", message(401, "Token tidak ditemukan"));
        Navigator *app = Navigator::instance();
        app->setRoutes(AppRoutes::pages());
        app->setOverlays(AppRoutes::overlays());
        app->clearAndOpen(Routes::splash);
        QPointer<SplashController> first = Registry::instance()->find<SplashController>();
        QVERIFY(first);
        QTRY_COMPARE(app->names(), QStringList{Routes::authLibrary});
        QCOMPARE(server->requestsTo("/auth/validate").size(), 1);

        // Entering "/splash" again (a library switch, the way back from the offline library)
        // keeps the controller and checks again.
        app->clearAndOpen(Routes::splash);
        QCOMPARE(Registry::instance()->find<SplashController>(), first.data());
        QTRY_COMPARE(app->names(), QStringList{Routes::authLibrary});
        QCOMPARE(server->requestsTo("/auth/validate").size(), 2);

        first->onInit();
        QTRY_COMPARE(server->requestsTo("/auth/validate").size(), 3);
        QTRY_COMPARE(app->names(), QStringList{Routes::authLibrary});
        QVERIFY(first); // kept for the whole run
    }

    // A check that ends at once (an API root the client refuses) still ends above the splash
    // page: the binding starts it only once "/splash" is on the stack.
    void checkThatEndsAtOnceLeadsOnFromTheSplash() {
        pointApiAt(QString());
        Navigator *app = Navigator::instance();
        app->setRoutes(AppRoutes::pages());
        app->setOverlays(AppRoutes::overlays());
        app->clearAndOpen(Routes::splash);
        QTRY_COMPARE(app->names(), (QStringList{Routes::splash, Routes::splashErrorDialog}));
    }
};

QTEST_MAIN(TestSplashController)
#include "tst_splash_controller.moc"
