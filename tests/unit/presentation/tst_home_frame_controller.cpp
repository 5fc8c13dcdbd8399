// The tab frame's rules, and the life of the tab controllers: made with the frame, gone with
// it, made afresh for the next member.
#include "presentation/home/home_controller.h"
#include "presentation/home_frame/home_frame_controller.h"
#include "presentation/profile/profile_controller.h"
#include "session/session.h"
#include "shell/routes.h"
#include "tst_home_world.h"

#include <QPointer>

using namespace home_test;
using BackStep = HomeFrameController::BackStep;

// The frame's static rules are checked with plain inputs. Its lifetime is checked with a real
// registry and navigator built from the app's routes and bindings.
class TestHomeFrameController : public QObject {
    Q_OBJECT

    TempPreferences prefs;

    // The id of the top stack entry, used to ask the navigator for that page's controller.
    static quint64 topEntry(const Navigator &nav) { return nav.stack().last().id; }

private slots:
    // A negative velocity moves to the next tab and a positive one to the previous tab, never past
    // tab 0 or tab 3. A velocity of zero stays on the current tab.
    void swipeMovesOneTabByItsDirection_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("next");
        QTest::newRow("left from Beranda") << 0 << -800.0 << 1;
        QTest::newRow("left from Koleksi") << 2 << -800.0 << 3;
        QTest::newRow("left on Akun stays") << 3 << -800.0 << 3;
        QTest::newRow("right from Akun") << 3 << 800.0 << 2;
        QTest::newRow("right on Beranda stays") << 0 << 800.0 << 0;
        QTest::newRow("no velocity stays") << 1 << 0.0 << 1;
    }
    void swipeMovesOneTabByItsDirection() {
        QFETCH(int, current);
        QFETCH(double, velocity);
        QFETCH(int, next);
        QCOMPARE(HomeFrameController::tabAfterSwipe(current, velocity), next);
    }

    // A tab with a pushed page pops it first. Beranda with nothing pushed leaves the route. Any
    // other tab returns to the first tab.
    void backKeyRules_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("tabCanPop");
        QTest::addColumn<int>("step");
        QTest::newRow("Beranda, nothing pushed") << 0 << false << int(BackStep::RouteBack);
        QTest::newRow("Beranda, something pushed") << 0 << true << int(BackStep::PopTab);
        QTest::newRow("Wishlist, something pushed") << 1 << true << int(BackStep::PopTab);
        QTest::newRow("Wishlist") << 1 << false << int(BackStep::FirstTab);
        QTest::newRow("Koleksi") << 2 << false << int(BackStep::FirstTab);
        QTest::newRow("Akun") << 3 << false << int(BackStep::FirstTab);
    }
    void backKeyRules() {
        QFETCH(int, current);
        QFETCH(bool, tabCanPop);
        QFETCH(int, step);
        QCOMPARE(int(HomeFrameController::backStep(current, tabCanPop)), step);
    }

    // Four tabs, with as many icons as labels.
    void tabsAreNamedInOrder() {
        QCOMPARE(HomeFrameController::tabLabels(),
                 (QStringList{u"Beranda"_s, u"Wishlist"_s, u"Koleksi"_s, u"Akun"_s}));
        QCOMPARE(HomeFrameController::tabIcons().size(), 4);
    }

    // The frame's first lookup makes the home and profile controllers, which start loading;
    // a sign-out takes them away with the frame, and the next member's frame gets new ones
    // that know nothing of the first.
    void everyFrameStartsAfresh() {
        ScriptServer server;
        scriptWorld(server);
        // A second library, KODE2 with colour Zodedo, with its own catalogue and categories, for
        // the member who signs in after the sign-out.
        Json second = library("Perpustakaan Dua", "Zodedo");
        second["id"] = "lib-2";
        second["kode"] = "KODE2";
        server.on("/perpustakaan/KODE2", result(second));
        server.on("/katalog-buku-perpustakaan/lib-2",
                  result({{"listKatalogBukuPerpustakaan", Json::array()}}));
        server.on("/buku-perpustakaan/by-id/lib-2", result(page(Json::array())));
        pointApiAt(server.url());
        QVERIFY(storeSignedIn());

        Registry registry(nullptr);
        Navigator nav(&registry);
        nav.setRoutes(AppRoutes::pages());
        // The bindings register both controller types, but no instance exists until the frame is
        // first looked up.
        AppBindings::dependencies(registry);
        QVERIFY(registry.isRegistered<HomeController>());
        QVERIFY(registry.isRegistered<ProfileController>());
        QVERIFY(!registry.hasInstance<HomeController>());

        nav.clearAndOpen(Routes::home);
        auto *frame = qobject_cast<HomeFrameController *>(nav.controllerFor(topEntry(nav)));
        QVERIFY(frame);
        QPointer<HomeController> home = frame->home();
        QPointer<ProfileController> profile = frame->profile();
        QVERIFY(home);
        QVERIFY(profile);
        QTRY_VERIFY(home->hasLibrary());
        QTRY_VERIFY(profile->hasProfile());
        QCOMPARE(home->libraryName(), u"Perpustakaan Satu"_s);
        // Changing the balance and the tab gives the next frame something it must not inherit.
        home->toggleBalance();
        home->setTabIndex(3);

        // Sign-out: the frame and its controllers go.
        nav.clearAndOpen(Routes::authLibrary);
        // The QPointers become null once the frame's controllers are deleted with it. Their
        // registrations remain.
        QTRY_VERIFY(!home);
        QTRY_VERIFY(!profile);
        QVERIFY(registry.isRegistered<HomeController>());

        // Another member signs in at another library; a sign-in empties the session.
        registry.session()->clear();
        server.on("/auth/profile", result({{"nama", "Dua"}, {"token", "7"}}));
        QVERIFY(
            storePrefs({{u"kodePerpustakaan"_s, u"KODE2"_s}, {u"idPerpustakaan"_s, u"lib-2"_s}}));
        nav.clearAndOpen(Routes::home);
        auto *next = qobject_cast<HomeFrameController *>(nav.controllerFor(topEntry(nav)));
        QVERIFY(next);
        QVERIFY(next->home());
        // The new controllers start on tab 0 with the balance hidden and nothing loaded, then load
        // the second library and profile, and the theme takes Zodedo's colour.
        QCOMPARE(next->home()->tabIndex(), 0);
        QCOMPARE(next->home()->isBalanceVisible(), false);
        QVERIFY(!next->home()->hasLibrary());
        QVERIFY(!next->profile()->hasProfile());
        QTRY_VERIFY(next->home()->hasLibrary());
        QCOMPARE(next->home()->libraryName(), u"Perpustakaan Dua"_s);
        QTRY_COMPARE(next->profile()->nama(), u"Dua"_s);
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), QRgb(0xFF158694));
        // Resets the registry while the navigator built on it still exists, since locals are
        // destroyed in reverse order, navigator first.
        registry.reset();
    }

    // Opening "/index" while the frame's home controller lives hands out that same one.
    void indexRouteSharesTheFramesController() {
        // Pages pushed over the frame, index and highlight, are handed the frame's own home
        // controller, and profile gets its profile controller, instead of new ones.
        ScriptServer server;
        scriptWorld(server);
        pointApiAt(server.url());
        Registry registry(nullptr);
        Navigator nav(&registry);
        nav.setRoutes(AppRoutes::pages());
        AppBindings::dependencies(registry);
        nav.clearAndOpen(Routes::home);
        auto *frame = qobject_cast<HomeFrameController *>(nav.controllerFor(topEntry(nav)));
        QVERIFY(frame && frame->home());
        nav.push(Routes::index);
        QCOMPARE(nav.controllerFor(topEntry(nav)), frame->home());
        nav.push(Routes::highlight);
        QCOMPARE(nav.controllerFor(topEntry(nav)), frame->home());
        nav.push(Routes::profile);
        QCOMPARE(nav.controllerFor(topEntry(nav)), frame->profile());
        registry.reset();
    }
};

QTEST_MAIN(TestHomeFrameController)
#include "tst_home_frame_controller.moc"
