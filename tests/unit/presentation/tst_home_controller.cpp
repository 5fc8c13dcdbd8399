// The home controller against a loopback server: the start-up in its order, what each failure
// says, the banners, the lists and their cards, the library switch and the next promotion page.
#include "api/perpustakaan/perpustakaan_data.h"
#include "controller_bed.h"
#include "presentation/home/home_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/splash/splash_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/routes.h"
#include "tst_home_world.h"

#include <QAbstractItemModelTester>

using namespace home_test;

namespace {

// Builds the text a request is checked against: the path, plus "?" and the percent-decoded query
// when there is one, so expectations such as "?buku[promo][noteql]=null" can be written as plain
// text.
QString target(const ScriptServer::Request &r) {
    return QString::fromLatin1(r.path) +
           (r.query.isEmpty() ? QString() : u"?"_s + QUrl::fromPercentEncoding(r.query));
}

// Keeps the server's arrival order, which the start-up order test depends on.
QStringList targets(const QList<ScriptServer::Request> &requests) {
    QStringList out;
    for (const auto &r : requests)
        out << target(r);
    return out;
}

// Looks the role up by its name in roleNames(); QHash::key returns 0 for a name that is not there,
// so a misspelled name reads role 0 instead of failing.
QVariant role(const PagedListModel *model, int row, const char *name) {
    const auto names = model->roleNames();
    return model->data(model->index(row), names.key(name));
}

// One string per row for the named role, top row first, so a list's contents can be compared in
// display order.
QStringList column(const PagedListModel *model, const char *name) {
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << role(model, row, name).toString();
    return out;
}

// The primary colour the theme is expected to take for a library whose colour is "Vovad", as the
// start-up and late-answer tests compare.
constexpr QRgb kVovad = 0xFF00AB14;
// The primary colour expected for a library whose colour is "Zodedo", used by the library switch
// test.
constexpr QRgb kZodedo = 0xFF158694;

} // namespace

// Registers Reply with the meta-type system so it can be a QTest data column in
// eachFailureSaysWhat.
Q_DECLARE_METATYPE(Reply)

class TestHomeController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // Held as a member so tests can replace it and cleanup can destroy it before the bed is torn
    // down.
    std::unique_ptr<HomeController> ctl;

    // Builds the controller on the bed's navigator and blocks until startUp() finishes. Some
    // answers can still arrive after that, which is why the tests wait with QTRY_ for the library
    // and the lists.
    HomeController &startHome() {
        ctl = std::make_unique<HomeController>(nav.get());
        QCoro::waitFor(ctl->startUp());
        return *ctl;
    }

private slots:
    // Each test starts signed in, on the home route, in the default theme, and with the shared
    // snackbar closed. The snackbar is a single instance, so a message left by an earlier test
    // would otherwise satisfy expectSnack or break an isVisible check.
    void init() {
        scriptWorld(serve());
        navigate(Routes::home);
        QVERIFY(storeSignedIn());
        resetTheme();
        Snackbar::instance()->close();
    }

    // The controller was built on nav, so it is dropped before tearDown takes the bed apart.
    void cleanup() {
        ctl.reset();
        tearDown();
    }

    void startUpShowsTheLibraryInItsColours() {
        HomeController &home = startHome();
        QTRY_VERIFY(home.hasLibrary());
        QCOMPARE(home.libraryName(), u"Perpustakaan Satu"_s);
        QCOMPARE(home.logoUrl().path(), u"/asset/public/logo-1"_s);
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), kVovad);
        // The default banners first; "d2" is also the library's and stays in its place.
        QCOMPARE(home.bannerIds(), (QStringList{u"d1"_s, u"d2"_s, u"l1"_s}));
        // The library the start-up settled on is also written to the session.
        QCOMPARE(registry->session()->storedLibraryId(), u"lib-1"_s);
        // The last access was read and the check passed, so the default right is never asked for
        // and no set-default request is sent.
        QVERIFY(home.lastAccess());
        QVERIFY(home.checkAccessResult());
        QVERIFY(!home.defaultAccessResult());
        QCOMPARE(server->requestsTo(kSetDefault).size(), 0);

        // Only visible entries, in server order.
        QTRY_VERIFY(!home.allBooks()->isLoading());
        // judul values come back as the server listed them, with hidden entries removed.
        QCOMPARE(column(home.allBooks(), "judul"), (QStringList{u"Buku Satu"_s, u"Buku Dua"_s}));
        QTRY_VERIFY(!home.recommendedBooks()->isLoading());
        QCOMPARE(column(home.recommendedBooks(), "judul"), QStringList{u"Pilihan Satu"_s});
        QTRY_VERIFY(!home.promoBooks()->isLoading());
        QCOMPARE(home.promoBooks()->count(), 2);
        // After the first promotion page has loaded, the next page to ask for is 2.
        QCOMPARE(home.promoPage(), 2);
        // Categories in display order, the deleted one left out.
        QTRY_VERIFY(!home.categories()->isLoading());
        QCOMPARE(column(home.categories(), "categoryId"), (QStringList{u"k1"_s, u"k2"_s}));
        // Only the libraries the member has a right to.
        QTRY_COMPARE(home.librarySwitch()->choices()->count(), 2);
        QCOMPARE(column(home.librarySwitch()->choices(), "label"),
                 (QStringList{u"Perpustakaan Satu"_s, u"Perpustakaan Dua"_s}));
        QVERIFY(!Snackbar::instance()->isVisible());
    }

    // Nine requests in all. The first three go one after another: last access, then the check,
    // then the default banners. The other six may arrive in any order, so both sides are sorted
    // and compared as sets.
    void accessIsSettledBeforeBannersAndBannersBeforeTheRest() {
        HomeController &home = startHome();
        QTRY_COMPARE(server->requests().size(), 9);
        QTRY_VERIFY(home.hasLibrary());
        const QStringList sent = targets(server->requests());
        QCOMPARE(sent.mid(0, 3),
                 (QStringList{QString::fromLatin1(kLastAccess), QString::fromLatin1(kCheck),
                              QString::fromLatin1(kDefaultBanner)}));
        // Sorting removes the arrival order among the six parallel requests.
        QStringList together = sent.mid(3);
        together.sort();
        QStringList expected{QString::fromLatin1(kAllAccess),
                             QString::fromLatin1(kLibrary),
                             QString::fromLatin1(kCatalogue) + u"?isPin=true"_s,
                             QString::fromLatin1(kCatalogue) + u"?buku[promo][noteql]=null"_s,
                             QString::fromLatin1(kCatalogue),
                             QString::fromLatin1(kCategories)};
        expected.sort();
        QCOMPARE(together, expected);
    }

    // None of the six waits for another: all of them reach the server while none has been
    // answered.
    void sixRequestsAreInFlightTogether() {
        // A 60-second delay is far beyond the test's wait, so none of the six held answers arrives
        // while the test runs.
        const auto held = [](Reply r) { return r.delayed(60000); };
        server->on(kAllAccess, held(result({{"listAccess", Json::array()}})));
        server->on(kLibrary, held(result(library())));
        server->onHandler(kCatalogue, [&](const ScriptServer::Request &) {
            return held(result(page(Json::array())));
        });
        server->on(kCategories, held(result({{"listKatalogBukuPerpustakaan", Json::array()}})));
        HomeController &home = startHome();
        // All nine requests arrive even though the six held ones are unanswered. The missing
        // library and the still-loading lists prove that none of them was answered.
        QTRY_COMPARE(server->requests().size(), 9);
        QVERIFY(!home.hasLibrary());
        QVERIFY(home.allBooks()->isLoading());
        QVERIFY(home.categories()->isLoading());
    }

    // A 403 on the check leads to exactly one set-default request, and it shows no snackbar. The
    // library still loads afterwards.
    void refusedCheckAsksForTheDefaultRightSilently() {
        server->on(kCheck, message(403, "Anda tidak memiliki hak akses"));
        HomeController &home = startHome();
        QVERIFY(!home.checkAccessResult());
        QVERIFY(home.defaultAccessResult());
        QCOMPARE(server->requestsTo(kSetDefault).size(), 1);
        QTRY_VERIFY(home.hasLibrary());
        QVERIFY(!Snackbar::instance()->isVisible());
    }

    // A last access with no library id sends the check to the path ending in "/" with an empty id,
    // and that check's answer is the one used.
    void lastAccessWithoutLibraryChecksTheEmptyId() {
        server->on(kLastAccess, result({{"id", "h-1"}}));
        server->on("/hak-akses/check-access-right/", result({{"hakAkses", true}}));
        HomeController &home = startHome();
        QVERIFY(home.checkAccessResult());
        QCOMPARE(server->requestsTo("/hak-akses/check-access-right/").size(), 1);
    }

    // A 500 on the last access shows "Error 500" with the server's message. The check is then
    // never sent, and the rest of the start-up still loads the library.
    void failedLastAccessIsReportedAndTheStartUpGoesOn() {
        server->on(kLastAccess, message(500, "Hak akses tidak terbaca"));
        HomeController &home = startHome();
        expectSnack(u"Error 500"_s, u"Hak akses tidak terbaca"_s);
        QCOMPARE(server->requestsTo(kCheck).size(), 0);
        QVERIFY(!home.lastAccess());
        QTRY_VERIFY(home.hasLibrary());
    }

    // One row per request that can fail, with the snackbar title and text each failure must show.
    void eachFailureSaysWhat_data() {
        QTest::addColumn<QByteArray>("path");
        // The three catalogue lists share one path, so this column picks which list fails, using
        // the List value that listOf reads from the request.
        QTest::addColumn<int>("list"); // -1: not a catalogue list
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        // A shorthand for a 503 with a server message, so those rows expect "Error 503" and the
        // given text.
        const auto fail = [](const char *text) { return message(503, text); };
        QTest::newRow("default banners")
            << kDefaultBanner << -1 << fail("Banner rusak") << u"Error 503"_s << u"Banner rusak"_s;
        // A body with no message falls back to the generic text "Terjadi Kesalahan", still titled
        // with the status.
        QTest::newRow("default banners without a message")
            << kDefaultBanner << -1 << Reply::json(500, Json::object()) << u"Error 500"_s
            << u"Terjadi Kesalahan"_s;
        QTest::newRow("access list") << kAllAccess << -1 << fail("Daftar akses rusak")
                                     << u"Error 503"_s << u"Daftar akses rusak"_s;
        QTest::newRow("library") << kLibrary << -1 << message(404, "Perpustakaan tidak ditemukan")
                                 << u"Error 404"_s << u"Perpustakaan tidak ditemukan"_s;
        QTest::newRow("recommendations")
            << kCatalogue << int(List::Recommended) << fail("Rekomendasi rusak") << u"Error 503"_s
            << u"Rekomendasi rusak"_s;
        QTest::newRow("promotions") << kCatalogue << int(List::Promo) << fail("Promo rusak")
                                    << u"Error 503"_s << u"Promo rusak"_s;
        QTest::newRow("all books") << kCatalogue << int(List::All) << fail("Katalog rusak")
                                   << u"Error 503"_s << u"Katalog rusak"_s;
        QTest::newRow("categories")
            << kCategories << -1 << fail("Kategori rusak") << u"Error 503"_s << u"Kategori rusak"_s;
    }
    void eachFailureSaysWhat() {
        QFETCH(QByteArray, path);
        QFETCH(int, list);
        QFETCH(Reply, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (list < 0) {
            server->on(path, answer);
        } else {
            // Fails only the chosen list and answers the other two normally, so each row checks
            // that one list's failure stays separate from the rest.
            server->onHandler(path, [list, answer](const ScriptServer::Request &r) {
                if (int(listOf(r)) == list)
                    return answer;
                switch (listOf(r)) {
                case List::Recommended:
                    return result(page(Json::array({entry("r1", "Pilihan Satu")})));
                case List::Promo:
                    return result(page(Json::array({entry("p1", "Promo", true, true)})));
                // The All case breaks out to the shared all-books page below the switch.
                case List::All:
                    break;
                }
                return result(page(Json::array({entry("a1", "Buku Satu")})));
            });
        }
        HomeController &home = startHome();
        expectSnack(title, text);

        // What stays on the screen.
        if (path == kLibrary) {
            QVERIFY(!home.hasLibrary());
            QVERIFY(home.libraryFailed());
        } else {
            QTRY_VERIFY(home.hasLibrary());
        }
        // When the default banners fail, only the library's own banners, d2 and l1, are left.
        if (path == kDefaultBanner)
            QCOMPARE(home.bannerIds(), (QStringList{u"d2"_s, u"l1"_s}));
        // A failed category list stays in its loading state rather than turning empty.
        if (path == kCategories) {
            QVERIFY(home.categories()->isLoading());
        }
        if (list == int(List::Recommended)) {
            // No placeholders that would never fill: the empty notice.
            QTRY_VERIFY(home.recommendedBooks()->isEmpty());
        }
        // Failed all-books and promotion lists also stay loading, unlike recommendations, which
        // turn empty.
        if (list == int(List::All))
            QVERIFY(home.allBooks()->isLoading());
        if (list == int(List::Promo))
            QVERIFY(home.promoBooks()->isLoading());
    }

    // With the API unreachable, the snackbar has no title and the connection text. There is no
    // library and not even a placeholder banner.
    void noConnectionSaysSo() {
        pointApiAt(unreachableUrl());
        HomeController &home = startHome();
        expectSnack(QString(), u"Terjadi kesalahan koneksi"_s);
        QVERIFY(!home.hasLibrary());
        QCOMPARE(home.bannerIds(), QStringList());
    }

    void bookCardsCarryWhatTheCardShows() {
        server->onHandler(kCatalogue, [](const ScriptServer::Request &r) {
            if (listOf(r) != List::All)
                return result(page(Json::array()));
            // An entry with only a price and visibility, to see what each role shows when a field
            // is absent.
            Json bare = {{"id", "e2"}, {"buku", {{"hargaSewa", 250}}}, {"isVisible", true}};
            return result(page(Json::array({entry("e1", "Buku Diskon", true, true, 1599), bare})));
        });
        HomeController &home = startHome();
        BookListModel *books = home.allBooks();
        // The tester checks the model's signals and indexes for consistency while rows arrive.
        QAbstractItemModelTester tester(books);
        QTRY_COMPARE(books->count(), 2);
        QCOMPARE(role(books, 0, "judul").toString(), u"Buku Diskon"_s);
        QCOMPARE(role(books, 0, "penulis").toString(), u"Penulis e1"_s);
        // The price is shown in whole tokens: 1599 becomes 15 here, and 250 becomes 2 in the
        // second row, so anything below a whole token is dropped.
        QCOMPARE(role(books, 0, "harga").toString(), u"15"_s);
        QCOMPARE(role(books, 0, "jumlah").toString(), u"3"_s);
        QCOMPARE(role(books, 0, "isDiskon").toBool(), true);
        QCOMPARE(role(books, 0, "sampulId").toString(), u"cover-e1"_s);
        QCOMPARE(role(books, 0, "bukuPerpustakaan").toMap().value(u"id"_s).toString(), u"e1"_s);
        // Absent texts show "-", an absent count too; 250 is 2 tokens; no promotion, no ribbon.
        QCOMPARE(role(books, 1, "judul").toString(), u"-"_s);
        QCOMPARE(role(books, 1, "penulis").toString(), u"-"_s);
        QCOMPARE(role(books, 1, "harga").toString(), u"2"_s);
        QCOMPARE(role(books, 1, "jumlah").toString(), u"-"_s);
        QCOMPARE(role(books, 1, "isDiskon").toBool(), false);

        // A tap opens the book screen with the entry.
        home.openBook(role(books, 0, "entry"));
        QCOMPARE(nav->currentName(), Routes::book);
        QCOMPARE(nav->currentArgument().toMap().value(u"id"_s).toString(), u"e1"_s);
    }

    // The recommendations screen receives the loaded entries as a list argument, in the form the
    // server sent them.
    void recommendationsTravelAsTheyAre() {
        HomeController &home = startHome();
        QTRY_COMPARE(home.recommendedBooks()->count(), 1);
        home.openRecommendations();
        QCOMPARE(nav->currentName(), Routes::recommendation);
        const QVariantList entries = nav->currentArgument().toList();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().toMap().value(u"id"_s).toString(), u"r1"_s);
    }

    // Two start-ups back to back each ask for the library. The first answer ("Lama", after 300 ms)
    // arrives before the second ("Baru", after 600 ms) but must be ignored, so only "Baru" and its
    // colour are applied.
    void aLateAnswerOfAnEarlierStartUpIsDropped() {
        // The first start-up's library is answered after the second start-up began, and
        // before the second's own answer.
        server->onSequence(kLibrary, {result(library("Lama", "Zodedo")).delayed(300),
                                      result(library("Baru", "Vovad")).delayed(600)});
        ctl = std::make_unique<HomeController>(nav.get());
        QStringList applied;
        // Records each library applied, to prove the stale "Lama" answer never reached the screen
        // even briefly.
        connect(ctl.get(), &HomeController::perpustakaanChanged, this, [&] {
            if (ctl->hasLibrary())
                applied << ctl->libraryName();
        });
        QCoro::waitFor(ctl->startUp());
        QCoro::waitFor(ctl->startUp());
        QTRY_COMPARE(server->requestsTo(kLibrary).size(), 2);
        QTRY_VERIFY(ctl->hasLibrary());
        QCOMPARE(applied, QStringList{u"Baru"_s});
        QCOMPARE(AppTheme::instance()->primary().rgba(), kVovad);
    }

    // The controller is destroyed while its library answer is delayed by 200 ms. The test then
    // waits on a separate 500 ms request so the event loop runs past the library's answer.
    void leavingWhileTheLibraryIsOnItsWayIsHarmless() {
        server->on(kLibrary, result(library()).delayed(200));
        startHome();
        QTRY_COMPARE(server->requestsTo(kLibrary).size(), 1);
        ctl.reset();
        // A later answer on the same loop: by the time it is in, the library's has come and
        // found no controller.
        server->on(kDefaultBanner, result({{"listBanner", Json::array()}}).delayed(500));
        // Calls the API directly, only to keep the event loop turning until the library's answer
        // has certainly come in.
        QVERIFY(QCoro::waitFor(api::perpustakaan::getBannerDefault()).data.has_value());
        // The theme still has the value the no-colour switch case expects, so the orphaned library
        // answer changed nothing.
        QCOMPARE(AppTheme::instance()->primary().rgba(), QColor(0x3D, 0xA3, 0xDC).rgba());
    }

    void balanceShowsTheTokensUpToTheFirstDot_data() {
        // The shown column is what the balance reads once toggled visible: the text before the
        // first dot. For example, "1.000.50" shows "1", and with no profile it shows "0".
        QTest::addColumn<QString>("token"); // null: no profile
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimals dropped") << u"150.75"_s << u"150"_s;
        QTest::newRow("whole number") << u"150"_s << u"150"_s;
        QTest::newRow("two dots") << u"1.000.50"_s << u"1"_s;
        QTest::newRow("no profile") << QString() << u"0"_s;
    }
    void balanceShowsTheTokensUpToTheFirstDot() {
        QFETCH(QString, token);
        QFETCH(QString, shown);
        // The balance is read from the profile, so a ProfileController exists and has fetched the
        // token before the home controller is built.
        ProfileController profile(nav.get());
        if (!token.isNull()) {
            server->on("/auth/profile",
                       result({{"nama", "Siswa"}, {"token", token.toStdString()}}));
            QVERIFY(QCoro::waitFor(profile.fetchProfile()));
        }
        HomeController home(nav.get());
        // The balance starts hidden, shown as dots. Each toggle emits balanceChanged, two in all.
        QCOMPARE(home.isBalanceVisible(), false);
        QCOMPARE(home.balanceText(), u"• • • •"_s);
        QSignalSpy changed(&home, &HomeController::balanceChanged);
        home.toggleBalance();
        QCOMPARE(home.balanceText(), shown);
        home.toggleBalance();
        QCOMPARE(home.balanceText(), u"• • • •"_s);
        QCOMPARE(changed.size(), 2);
    }

    // A profile fetched after the balance was shown updates the visible text at once: "90.5"
    // becomes "90" without another toggle.
    void balanceFollowsANewProfile() {
        ProfileController profile(nav.get());
        HomeController home(nav.get());
        home.toggleBalance();
        QCOMPARE(home.balanceText(), u"0"_s);
        server->on("/auth/profile", result({{"token", "90.5"}}));
        QVERIFY(QCoro::waitFor(profile.fetchProfile()));
        QCOMPARE(home.balanceText(), u"90"_s);
    }

    // Two libraries with the same name: choosing either one pushes no dialog and sends no
    // change-access request, because the choice is judged by name.
    void choosingALibraryOfTheSameNameAsksNothing() {
        server->on(kAllAccess,
                   result({{"listAccess",
                            Json::array({access(kLibraryId, "Perpustakaan Satu", kKode, true),
                                         access("lib-9", "Perpustakaan Satu", "KODE9", true)})}}));
        HomeController &home = startHome();
        QTRY_VERIFY(home.hasLibrary());
        QTRY_COMPARE(home.librarySwitch()->choices()->count(), 2);
        home.librarySwitch()->choose(1);
        home.librarySwitch()->choose(0);
        QCOMPARE(nav->names(), QStringList{Routes::home});
        QCOMPARE(server->requestsTo("/hak-akses/change-access/lib-9").size(), 0);
    }

    // A refused switch keeps the dialog open, returns the button to Enable, and leaves the stored
    // library untouched.
    void aFailedSwitchKeepsTheDialog() {
        server->on("/hak-akses/change-access/lib-2", message(403, "Hak akses ditolak"));
        HomeController &home = startHome();
        QTRY_VERIFY(home.hasLibrary());
        QTRY_COMPARE(home.librarySwitch()->choices()->count(), 2);
        home.librarySwitch()->choose(1);
        QCOMPARE(nav->names(), (QStringList{Routes::home, Routes::homeSwitchDialog}));
        QCOMPARE(home.librarySwitch()->question(), u"Yakin ingin berpindah ke Perpustakaan Dua?"_s);

        QSignalSpy states(home.librarySwitch(), &LibrarySwitch::statusChanged);
        home.librarySwitch()->confirm();
        // Confirming puts the dialog in Loading before the answer comes back.
        QCOMPARE(int(home.librarySwitch()->status().state()), int(ButtonState::Loading));
        // "Batal" waits while the switch is on its way.
        home.librarySwitch()->cancel();
        QCOMPARE(nav->currentName(), Routes::homeSwitchDialog);
        expectSnack(u"Error 403"_s, u"Hak akses ditolak"_s);
        // After the 403, the state returns to Enable: two status changes in all, Loading and then
        // Enable.
        QCOMPARE(int(home.librarySwitch()->status().state()), int(ButtonState::Enable));
        QCOMPARE(nav->names(), (QStringList{Routes::home, Routes::homeSwitchDialog}));
        QCOMPARE(states.size(), 2);
        // Both stored library preferences still name the first library.
        QCOMPARE(textPref(u"kodePerpustakaan"_s), u"KODE1"_s);
        QCOMPARE(textPref(u"idPerpustakaan"_s), u"lib-1"_s);

        // Once the switch has failed, Batal closes the dialog again.
        home.librarySwitch()->cancel();
        QCOMPARE(nav->names(), QStringList{Routes::home});
    }

    void aSwitchStoresTheLibraryAndChecksTheSignInAgain_data() {
        // A null colour means the library sends no colour. The library then has no colour of its
        // own, and the primary column holds the value expected in that case.
        QTest::addColumn<QString>("warna"); // null: the library has no colour
        QTest::addColumn<uint>("primary");
        QTest::newRow("with its colour") << u"Zodedo"_s << uint(kZodedo);
        QTest::newRow("without a colour") << QString() << uint(0xFF3DA3DC);
    }
    void aSwitchStoresTheLibraryAndChecksTheSignInAgain() {
        QFETCH(QString, warna);
        QFETCH(uint, primary);
        // A null Json leaves the library's colour empty, so the "without a colour" row tests that
        // path.
        const Json color = warna.isNull() ? Json() : Json(warna.toStdString());
        server->on(
            kAllAccess,
            result({{"listAccess",
                     Json::array({access(kLibraryId, "Perpustakaan Satu", kKode, true),
                                  access("lib-2", "Perpustakaan Dua", "KODE2", true, color)})}}));
        server->on(
            "/hak-akses/change-access/lib-2",
            result({{"id", "h-2"}, {"user", {{"token", 150}}}, {"perpustakaanId", "lib-2"}}));
        server->on("/auth/validate", result({{"user", {{"id", "u-1"}}}}));
        // The splash controller is registered permanently, so the sign-in check that the switch
        // starts runs through it.
        auto *splash = new SplashController(nav.get());
        registry->putPermanent(splash);

        HomeController &home = startHome();
        QTRY_VERIFY(home.hasLibrary());
        QTRY_COMPARE(home.librarySwitch()->choices()->count(), 2);
        home.librarySwitch()->choose(1);
        home.librarySwitch()->confirm();

        // The sign-in check runs again and leads to a new frame in the new colours.
        QTRY_COMPARE(server->requestsTo("/auth/validate").size(), 1);
        QTRY_COMPARE(nav->names(), QStringList{Routes::home});
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), primary);
        QCOMPARE(textPref(u"kodePerpustakaan"_s), u"KODE2"_s);
        QCOMPARE(textPref(u"idPerpustakaan"_s), u"lib-2"_s);
        // The colour preference is written only when the new library has a colour.
        QCOMPARE(hasPref(u"color"_s), !warna.isNull());
        if (!warna.isNull())
            QCOMPARE(textPref(u"color"_s), warna);
    }

    // Page 0 answers with one promotion, and every later page asked is recorded. The first ask for
    // page 2 finds nothing. Later asks return one entry, with id p12 for page 2, after 200 ms, so
    // a second load can be tried while one is in flight.
    void nextPromotionPageOnlyAtTheEndAndOneAtATime() {
        QList<int> pagesAsked;
        server->onHandler(kCatalogue, [&pagesAsked](const ScriptServer::Request &r) {
            if (listOf(r) != List::Promo)
                return result(page(Json::array()));
            const int asked = queryOf(r).queryItemValue(u"page"_s).toInt();
            if (asked == 0)
                return result(page(Json::array({entry("p1", "Promo 1", true, true)})));
            pagesAsked << asked;
            // The first ask for page 2 finds nothing yet.
            if (pagesAsked.size() == 1)
                return result(page(Json::array()));
            Reply more = result(
                page(Json::array({entry("p" + std::to_string(asked + 10), "Promo", true, true)})));
            return more.delayed(200);
        });
        HomeController &home = startHome();
        QTRY_COMPARE(home.promoBooks()->count(), 1);
        QCOMPARE(home.promoPage(), 2);

        // A position of 40 out of 100 is not the end of the list, so no load starts.
        home.loadMorePromo(40, 100); // not at the end
        QVERIFY(!home.isLoadingMore());
        // Asking directly returns false on an empty page. The page number stays at 2 and the list
        // stays at one entry.
        QVERIFY(!QCoro::waitFor(home.fetchMorePromo())); // an empty page
        QCOMPARE(home.promoPage(), 2);
        QCOMPARE(home.promoBooks()->count(), 1);

        // At the end of the list a load starts, and a second call while it runs is ignored. Two
        // asks for page 2 in total, one here and one from the empty attempt, prove this.
        home.loadMorePromo(100, 100);
        QVERIFY(home.isLoadingMore());
        home.loadMorePromo(100, 100); // one at a time
        QTRY_VERIFY(!home.isLoadingMore());
        // A page that brought an entry moves the next page to 3 and adds its row.
        QCOMPARE(home.promoPage(), 3);
        QCOMPARE(home.promoBooks()->count(), 2);
        QCOMPARE(pagesAsked, (QList<int>{2, 2}));
        const auto promoTargets = server->requestsTo(kCatalogue);
        // The next-page request keeps the promotion filter.
        QCOMPARE(queryOf(promoTargets.last()).queryItemValue(u"buku[promo][noteql]"_s), u"null"_s);

        // A reload starts the paging over.
        QCoro::waitFor(home.startUp());
        QTRY_COMPARE(home.promoBooks()->count(), 1);
        QCOMPARE(home.promoPage(), 2);
        QVERIFY(QCoro::waitFor(home.fetchMorePromo()));
        QCOMPARE(pagesAsked, (QList<int>{2, 2, 2}));
    }

    // A negative banner index is a placeholder and opens nothing. A real index opens the large
    // banner viewer with every banner id and the tapped index.
    void bannerViewerAndCategoriesOpenAsOverlays() {
        HomeController &home = startHome();
        QTRY_VERIFY(home.hasLibrary());
        home.showLargeBanner(-1); // a placeholder: nothing to show
        QCOMPARE(nav->names(), QStringList{Routes::home});
        home.showLargeBanner(2);
        QCOMPARE(nav->currentName(), Routes::largeBanner);
        const QVariantMap arg = nav->currentArgument().toMap();
        QCOMPARE(arg.value(u"ids"_s).toStringList(), (QStringList{u"d1"_s, u"d2"_s, u"l1"_s}));
        QCOMPARE(arg.value(u"index"_s).toInt(), 2);
        nav->back();

        home.showCategories();
        QCOMPARE(nav->currentName(), Routes::homeCategoriesSheet);
        QTRY_VERIFY(!home.categories()->isLoading());
        // A category from the sheet: the sheet goes, the category's list comes.
        home.openCategory(role(home.categories(), 0, "argument"));
        QCOMPARE(nav->names(), (QStringList{Routes::home, Routes::category}));
        QCOMPARE(nav->currentArgument().toMap().value(u"id"_s).toString(), u"k1"_s);
    }

    // refreshAll reloads the home data and also fetches the profile exactly once through the
    // existing ProfileController.
    void refreshAllAlsoFetchesTheProfile() {
        ProfileController profile(nav.get());
        HomeController home(nav.get());
        home.refreshAll();
        QTRY_VERIFY(profile.hasProfile());
        QTRY_VERIFY(home.hasLibrary());
        QCOMPARE(server->requestsTo("/auth/profile").size(), 1);
    }
};

QTEST_MAIN(TestHomeController)
#include "tst_home_controller.moc"
