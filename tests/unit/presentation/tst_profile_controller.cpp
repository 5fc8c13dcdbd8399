// The member's profile and the sign-out against a loopback server (or none at all).
#include "controller_bed.h"
#include "presentation/profile/profile_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/routes.h"
#include "tst_home_world.h"

using namespace home_test;

// Registers Reply with the meta-type system so that QTest::addColumn<Reply> and QFETCH can carry
// whole scripted answers through the data rows below.
Q_DECLARE_METATYPE(Reply)

class TestProfileController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;

private slots:
    // Runs before every test function. The world is scripted and served before navigating home,
    // and the signed-in store must succeed before any test relies on a bearer token. The theme
    // reset and snackbar close keep one test's theme change or snack from reaching the next.
    void init() {
        scriptWorld(serve());
        navigate(Routes::home);
        QVERIFY(storeSignedIn());
        resetTheme();
        Snackbar::instance()->close();
    }

    // Runs after every test function, also after one whose checks failed.
    void cleanup() { tearDown(); }

    // Only the exact word "Perempuan" counts as female, as the lower-case row shows. An empty
    // object leaves the name at its placeholder "-".
    void profileGreetsTheMember_data() {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<bool>("female");
        QTest::newRow("female") << result({{"nama", "Sari"}, {"jenisKelamin", "Perempuan"}})
                                << u"Sari"_s << true;
        QTest::newRow("male") << result({{"nama", "Andi"}, {"jenisKelamin", "Laki-laki"}})
                              << u"Andi"_s << false;
        QTest::newRow("lower case is not the word")
            << result({{"nama", "Ani"}, {"jenisKelamin", "perempuan"}}) << u"Ani"_s << false;
        QTest::newRow("nothing known") << result(Json::object()) << u"-"_s << false;
    }
    void profileGreetsTheMember() {
        QFETCH(Reply, answer);
        QFETCH(QString, nama);
        QFETCH(bool, female);
        server->on("/auth/profile", answer);
        ProfileController profile(nav.get());
        // Before onInit nothing is fetched, so the name is still the placeholder.
        QCOMPARE(profile.nama(), u"-"_s);
        QSignalSpy changed(&profile, &ProfileController::profileChanged);
        profile.onInit();
        // QTRY_VERIFY spins the event loop until the asynchronous fetch has finished.
        QTRY_VERIFY(profile.hasProfile());
        // A single fetch emits profileChanged exactly once, not once per field.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(profile.nama(), nama);
        QCOMPARE(profile.isFemale(), female);
        QCOMPARE(server->requestsTo("/auth/profile").first().header("Authorization"),
                 QByteArray("Bearer access-1"));
    }

    // A refused request yields a title "Error 500" with the server's message as text. With no
    // connection the title is empty and the text is the generic connection message.
    void aFailedFetchKeepsTheProfileAndSaysWhy_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("server refuses") << true << u"Error 500"_s << u"Profil tidak tersedia"_s;
        QTest::newRow("no connection") << false << QString() << u"Terjadi kesalahan koneksi"_s;
    }
    void aFailedFetchKeepsTheProfileAndSaysWhy() {
        QFETCH(bool, reachable);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ProfileController profile(nav.get());
        // A first successful fetch sets the name to "Siswa". The later checks then show that a
        // failure keeps this earlier profile rather than clearing it.
        QVERIFY(QCoro::waitFor(profile.fetchProfile()));
        QCOMPARE(profile.nama(), u"Siswa"_s);
        if (reachable)
            server->on("/auth/profile", message(500, "Profil tidak tersedia"));
        else
            pointApiAt(unreachableUrl());
        QVERIFY(!QCoro::waitFor(profile.fetchProfile()));
        expectSnack(title, text);
        QCOMPARE(profile.nama(), u"Siswa"_s);
        // The session's balance is untouched by the failed fetch as well.
        QCOMPARE(registry->session()->balance(), u"150.00"_s);
    }

    void signOutEndsTheSignInHereWhateverTheServiceSays_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("service answers") << true;
        QTest::newRow("no connection") << false;
    }
    void signOutEndsTheSignInHereWhateverTheServiceSays() {
        QFETCH(bool, reachable);
        if (!reachable)
            pointApiAt(unreachableUrl());
        // Picks the "Vovad" theme first so that sign-out can be seen resetting the colours while
        // the stored "color" preference stays.
        QCoro::waitFor(AppTheme::instance()->changePerpusThemeAsync(u"Vovad"_s));
        ProfileController profile(nav.get());
        profile.showLogoutDialog();
        // The logout sheet is pushed on top of home, not in its place.
        QCOMPARE(nav->names(), (QStringList{Routes::home, Routes::profileLogoutSheet}));

        QList<int> states;
        // Records every state change in order. The lambda captures by reference, which holds
        // because signOut is awaited within this scope.
        connect(&profile, &ProfileController::logoutStateChanged, this,
                [&] { states << profile.logoutState(); });
        QCoro::waitFor(profile.signOut());

        // The button goes to Loading and back to Enable exactly once, whether or not the service
        // answered.
        QCOMPARE(states, (QList<int>{ButtonState::Loading, ButtonState::Enable}));
        // The whole stack is replaced by the library sign-in route.
        QCOMPARE(nav->names(), QStringList{Routes::authLibrary});
        QCOMPARE(AppTheme::instance()->primary().rgba(), QColor(0x3D, 0xA3, 0xDC).rgba());
        // The login flag and both tokens are kept as present but emptied values rather than
        // removed.
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(false));
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"access"_s)),
                 std::optional(QString(u""_s)));
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"refresh"_s)),
                 std::optional(QString(u""_s)));
        // The library stays for the next sign-in.
        QCOMPARE(textPref(u"kodePerpustakaan"_s), u"KODE1"_s);
        QCOMPARE(textPref(u"idPerpustakaan"_s), u"lib-1"_s);
        QCOMPARE(textPref(u"color"_s), u"Vovad"_s);

        const auto sent = server->requestsTo("/auth/logout");
        // Without a connection no logout request arrives, yet all local sign-out steps above still
        // happen.
        QCOMPARE(sent.size(), reachable ? 1 : 0);
        if (reachable) {
            QCOMPARE(sent.first().method, QByteArray("POST"));
            QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer access-1"));
        }
    }

    void signOutGoesOnWhenTheControllerGoes() {
        // The 300 ms delay keeps the logout answer pending, so the controller can be deleted while
        // the request is still open.
        server->on("/auth/logout", result(Json::object()).delayed(300));
        auto *profile = new ProfileController(nav.get());
        profile->logout();
        QCOMPARE(profile->logoutState(), int(ButtonState::Loading));
        delete profile;
        // QTRY_COMPARE waits for navigation that finishes after the controller is gone.
        QTRY_COMPARE(nav->names(), QStringList{Routes::authLibrary});
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(false));
    }

    void settingsOpenTheirScreens_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("route");
        QTest::newRow("Keamanan Akun")
            << int(ProfileController::SettingEntry::AccountSecurity) << Routes::resetPassword;
        QTest::newRow("Pusat Bantuan") << int(ProfileController::SettingEntry::Help) << Routes::faq;
        QTest::newRow("Tentang Perpustakaan")
            << int(ProfileController::SettingEntry::AboutLibrary) << Routes::aboutLibrary;
        QTest::newRow("Tentang Aplikasi")
            << int(ProfileController::SettingEntry::AboutApp) << Routes::aboutApp;
    }
    void settingsOpenTheirScreens() {
        QFETCH(int, entry);
        QFETCH(QString, route);
        ProfileController profile(nav.get());
        // The column holds an int, so it is cast back to SettingEntry here.
        profile.openSetting(ProfileController::SettingEntry(entry));
        // Each entry pushes its route on top of home.
        QCOMPARE(nav->names(), (QStringList{Routes::home, route}));
    }

    void versionNamesTheApplication() { QCOMPARE(ProfileController::versionText(), u"v1.2.7"_s); }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestProfileController)
#include "tst_profile_controller.moc"
