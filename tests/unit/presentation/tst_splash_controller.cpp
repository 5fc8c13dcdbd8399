// The start-up check of the stored sign-in against a loopback server: where each answer leads,
// in which colours, and what the error dialog's two actions do.
#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "controller_bed.h"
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
Q_DECLARE_METATYPE(PrefValue)

class TestSplashController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;

private slots:

    void init() {
        serve();
        navigate(u"/splash"_s, routesWithoutSplashBinding());
        QVERIFY(storePrefs(
            {{u"isLogin"_s, PrefValue()}, {u"access"_s, PrefValue()}, {u"color"_s, PrefValue()}}));
        resetTheme();
    }

    void cleanup() {
        APIClient::instance()->setTimeouts({});
        // The binding tests leave the run's one controller in the application's registry.
        Registry::instance()->reset();
        tearDown();
    }

    void checkLeadsWhereTheAnswerSays_data() {
        QTest::addColumn<QString>("storedColor");
        QTest::addColumn<Reply>("answer"); // status 0: the service cannot be reached
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<uint>("primary");

        const QStringList signIn{u"/auth-library"_s};
        const QStringList dialog{u"/splash"_s, Routes::splashErrorDialog};
        const auto gatewayPage = [](int status) {
            return Reply::text(status, "<html><body>Bad Gateway</body></html>", "text/html");
        };
        const int refused = int(Outcome::SignIn);
        const int trouble = int(Outcome::ServiceTrouble);
        QTest::newRow("new device: refused, default colours")
            << QString() << message(401, "Token tidak ditemukan") << refused << signIn
            << uint(kDefaultPrimary);
        QTest::newRow("valid sign-in: home in the stored colour")
            << u"Vovad"_s << validAnswer() << int(Outcome::Home) << QStringList{u"/"_s}
            << uint(0xFF00AB14);
        QTest::newRow("valid sign-in without a stored colour")
            << QString() << validAnswer() << int(Outcome::Home) << QStringList{u"/"_s}
            << uint(kDefaultPrimary);
        QTest::newRow("refused connection: dialog in the stored colour")
            << u"Zodedo"_s << Reply::text(0, "") << int(Outcome::NoConnection) << dialog
            << uint(0xFF158694);
        QTest::newRow("time-out: dialog")
            << u"Zodedo"_s << validAnswer().delayed(5000) << int(Outcome::NoConnection) << dialog
            << uint(0xFF158694);
        QTest::newRow("refused sign-in keeps the colours as they are")
            << u"Vovad"_s << message(401, "Waktu login sudah habis, silakan login kembali")
            << refused << signIn << uint(kDefaultPrimary);
        QTest::newRow("400 refused") << u"Vovad"_s << message(400, "Token tidak valid") << refused
                                     << signIn << uint(kDefaultPrimary);
        QTest::newRow("403 refused") << u"Vovad"_s << message(403, "Perpustakaan tidak aktif")
                                     << refused << signIn << uint(kDefaultPrimary);
        // A service in maintenance or a gateway in front of it is trouble on the way, not a
        // refusal: the member may retry or read offline.
        QTest::newRow("403 gateway page")
            << u"Vovad"_s << gatewayPage(403) << trouble << dialog << uint(0xFF00AB14);
        QTest::newRow("408") << u"Vovad"_s << message(408, "Request Timeout") << trouble << dialog
                             << uint(0xFF00AB14);
        QTest::newRow("429") << u"Vovad"_s << message(429, "Too Many Requests") << trouble << dialog
                             << uint(0xFF00AB14);
        QTest::newRow("500 with the service's message")
            << u"Vovad"_s << message(500, "Terjadi kesalahan") << trouble << dialog
            << uint(0xFF00AB14);
        QTest::newRow("500 in text") << u"Vovad"_s << Reply::text(500, "Internal Server Error")
                                     << trouble << dialog << uint(0xFF00AB14);
        QTest::newRow("502 gateway page")
            << u"Vovad"_s << gatewayPage(502) << trouble << dialog << uint(0xFF00AB14);
        QTest::newRow("503 gateway page")
            << u"Vovad"_s << gatewayPage(503) << trouble << dialog << uint(0xFF00AB14);
        QTest::newRow("504 gateway page")
            << u"Vovad"_s << gatewayPage(504) << trouble << dialog << uint(0xFF00AB14);
        QTest::newRow("200 that is not the service's")
            << u"Vovad"_s << Reply::text(200, "<html>Maintenance</html>", "text/html") << trouble
            << dialog << uint(0xFF00AB14);
    }
    void checkLeadsWhereTheAnswerSays() {
        QFETCH(QString, storedColor);
        QFETCH(Reply, answer);
        QFETCH(int, outcome);
        QFETCH(QStringList, stack);
        QFETCH(uint, primary);
        QVERIFY(storePrefs({{u"color"_s, textOrNothing(storedColor)}}));
        const bool reachable = answer.status != 0;
        if (reachable)
            server->on("/auth/validate", answer);
        else
            pointApiAt(unreachableUrl());
        if (answer.delayMs > 0)
            APIClient::instance()->setTimeouts(
                {std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
        if (answer.status == 200 && answer.contentType == "text/html")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));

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

    // "isLogin" false is signed out on this computer whatever tokens are still stored: no
    // question to the service, straight to library sign-in.
    void signedOutNeedsNoCheck_data() {
        QTest::addColumn<PrefValue>("isLogin");
        QTest::addColumn<int>("outcome");
        QTest::newRow("signed out, tokens left") << PrefValue(false) << int(Outcome::SignIn);
        QTest::newRow("signed in") << PrefValue(true) << int(Outcome::Home);
        QTest::newRow("never written") << PrefValue() << int(Outcome::Home);
    }
    void signedOutNeedsNoCheck() {
        QFETCH(PrefValue, isLogin);
        QFETCH(int, outcome);
        QVERIFY(storePrefs({{u"isLogin"_s, isLogin},
                            {u"access"_s, u"access-1"_s},
                            {u"refresh"_s, u"refresh-1"_s},
                            {u"color"_s, u"Vovad"_s}}));
        server->on("/auth/validate", validAnswer());
        SplashController controller(nav.get());
        QCOMPARE(int(QCoro::waitFor(controller.check())), outcome);
        const bool asked = outcome == int(Outcome::Home);
        QCOMPARE(nav->names(), asked ? QStringList{u"/"_s} : QStringList{Routes::authLibrary});
        QCOMPARE(server->requestsTo("/auth/validate").size(), asked ? 1 : 0);
        QCOMPARE(AppTheme::instance()->primary().rgba(), asked ? 0xFF00AB14 : kDefaultPrimary);
    }

    // A sign-out whose write did not reach the disk is saved at the next start before the
    // stored sign-in is looked at: the member who left stays signed out.
    void pendingSignOutIsSavedBeforeTheCheck() {
        QVERIFY(storePrefs({{u"isLogin"_s, true},
                            {u"access"_s, u"access-1"_s},
                            {u"refresh"_s, u"refresh-1"_s},
                            {u"username"_s, u"siswa"_s}}));
        {
            StoreThatCannotBeSaved disk;
            QVERIFY(disk.isBlocked());
            QVERIFY(!QCoro::waitFor(SharedPreferencesManager::writeSignedOut()).ok);
        }
        // The next start: the disk still says signed in.
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(true));
        QVERIFY(SharedPreferencesManager::signOutPending());
        server->on("/auth/validate", validAnswer());

        SplashController controller(nav.get());
        QCOMPARE(QCoro::waitFor(controller.check()), Outcome::SignIn);
        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QCOMPARE(server->requestsTo("/auth/validate").size(), 0);
        QVERIFY(!SharedPreferencesManager::signOutPending());
        SharedPreferencesManager::setLocation(SharedPreferencesManager::location());
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(false));
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"access"_s)),
                 std::optional(QString(u""_s)));
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"username"_s)),
                 std::optional(u"siswa"_s));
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
        QVERIFY(storePrefs({{u"isLogin"_s, true}, {u"access"_s, u"access-token-1"_s}}));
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
