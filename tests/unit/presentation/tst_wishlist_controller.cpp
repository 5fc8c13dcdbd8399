// The shared wishlist and its bookmark buttons against a loopback server: the visible entries,
// adding without a question, removing after "Hapus", the search, the sort, the refresh.
#include "controller_bed.h"
#include "presentation/home/home_controller.h"
#include "presentation/wishlist/wishlist_button_state.h"
#include "presentation/wishlist/wishlist_controller.h"
#include "session/session.h"
#include "shared/record_argument.h"
#include "shell/routes.h"
#include "tst_home_world.h"

#include <QAbstractItemModelTester>

using namespace home_test;

namespace {

// kList is the wishlist of library lib-1. kItem takes the adding (POST) and the removing (DELETE)
// of one entry, each with the library item's id in the body.
const QByteArray kList = "/wishlist/lib-1";
const QByteArray kItem = "/wishlist";

// Builds a library item with its book. Passing false for visible makes an item that the wishlist
// hides from members.
Json item(const std::string &id, const std::string &judul, bool visible = true) {
    return {{"id", id},
            {"buku", {{"id", "b-" + id}, {"judul", judul}, {"hargaSewa", 250}}},
            {"jumlahSiapPinjam", 2},
            {"isVisible", visible}};
}

// Wraps a library item in a wishlist entry whose id is "w-" plus the item's id. A non-object such
// as Json() gives an entry with no library item.
Json wish(const Json &libraryItem) {
    // An entry without its library item stands for a book the library no longer holds.
    if (!libraryItem.is_object())
        return {{"id", "w-gone"}};
    Json w = {{"id", "w-" + libraryItem.value("id", std::string("x"))}};
    w["bukuPerpustakaan"] = libraryItem;
    return w;
}

// Builds the list answer, with one entry per given item under listWishlist.
Reply list(const Json &items) {
    Json entries = Json::array();
    for (const auto &i : items)
        entries.push_back(wish(i));
    return result({{"listWishlist", entries}});
}

// Reads the titles in row order, finding the judul role's number by its name.
QStringList titles(const PagedListModel *model) {
    QStringList out;
    const int judul = model->roleNames().key("judul");
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->data(model->index(row), judul).toString();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestWishlistController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // The home controller's start-up gives the session its library, which the wishlist needs for
    // its path.
    std::unique_ptr<HomeController> home;
    std::unique_ptr<WishlistController> ctl;

    // Makes a fresh wishlist controller and waits for its first load.
    WishlistController &loaded() {
        ctl = std::make_unique<WishlistController>(nav.get());
        QCoro::waitFor(ctl->load());
        return *ctl;
    }

    // Builds a bookmark button for one library item, wired to the current controller, so loaded()
    // must come first. Passing true for asks turns on the "Hapus" question. Waiting for beginTask
    // settles shown and filled before the test reads them.
    std::unique_ptr<WishlistButtonState> button(const Json &libraryItem, bool asks = false) {
        auto b = std::make_unique<WishlistButtonState>();
        b->setController(ctl.get());
        b->setItem(RecordArgument::toMap(libraryItem));
        b->setAsksConfirmation(asks);
        QCoro::waitFor(b->beginTask());
        return b;
    }

private slots:
    void init() {
        scriptWorld(serve());
        // Five entries: two visible, one hidden, one without its library item, and one with a
        // lowercase title. Only three of them show, in this order.
        server->on(kList,
                   list(Json::array({item("bp-2", "Cerita Bulan"), item("bp-1", "Atlas Pelangi"),
                                     item("bp-3", "Tersembunyi", false), Json(),
                                     item("bp-4", "buku kecil")})));
        server->on(kItem, result({{"id", "w-new"}}));
        navigate(Routes::home);
        QVERIFY(storeSignedIn());
        home = std::make_unique<HomeController>(nav.get());
        QCoro::waitFor(home->startUp());
        QTRY_VERIFY(home->hasLibrary());
        // Requests made while home starts up are forgotten, so each test counts only its own.
        server->clearRequests();
    }

    void cleanup() {
        ctl.reset();
        home.reset();
        tearDown();
    }

    // Entries without their library item, or hidden from members, never show.
    void onlyVisibleEntriesInServerOrder() {
        auto &c = loaded();
        // Checks that the model's signals and indexes stay consistent for as long as the test
        // runs.
        QAbstractItemModelTester tester(c.books());
        QCOMPARE(server->requestsTo(kList).size(), 1);
        QCOMPARE(titles(c.books()),
                 (QStringList{u"Cerita Bulan"_s, u"Atlas Pelangi"_s, u"buku kecil"_s}));
        QVERIFY(!c.contains(u"bp-3"_s));
        QCOMPARE(c.emptyText(), QString());
        // A hidden item's button still shows, but empty, since the list does not hold that item.
        auto hidden = button(item("bp-3", "Tersembunyi", false));
        QVERIFY(hidden->shown());
        QVERIFY(!hidden->filled());
        QVERIFY(!hidden->isWishlisted());
    }

    // Made before the home screen knows its library, the wishlist loads once it does.
    void aWishlistMadeBeforeTheLibraryLoadsWhenItArrives() {
        // As at a new sign-in: the session knows no library yet.
        registry->session()->setLibrary(std::nullopt);
        HomeController early(nav.get());
        WishlistController c(nav.get());
        // Without a library, the controller has no id to build its path from.
        QVERIFY(c.perpustakaanId().isEmpty());
        // Started by the registry as it is made: nothing to ask for yet.
        QCoro::waitFor(c.load());
        QVERIFY(!c.hasAll());
        // The list stays loading until a library arrives.
        QVERIFY(c.books()->isLoading());
        early.onInit();
        QTRY_VERIFY(c.hasAll());
        QCOMPARE(c.perpustakaanId(), u"lib-1"_s);
        // No request went out to a path with an empty library id.
        QVERIFY(server->requestsTo("/wishlist/").isEmpty());
    }

    void emptyTexts_data() {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("no wishlist")
            << list(Json::array()) << QString() << WishlistController::kNoWishlist;
        QTest::newRow("only hidden") << list(Json::array({item("h", "H", false)})) << QString()
                                     << WishlistController::kNoWishlist;
        // An answer without listWishlist counts as an empty wishlist.
        QTest::newRow("no key") << result(Json::object()) << QString()
                                << WishlistController::kNoWishlist;
        // When entries exist but none matches the search, the other text is shown.
        QTest::newRow("search finds nothing")
            << list(Json::array({item("a", "Atlas")})) << u"zzz"_s << WishlistController::kNotFound;
    }
    void emptyTexts() {
        QFETCH(Reply, answer);
        QFETCH(QString, search);
        QFETCH(QString, text);
        server->on(kList, answer);
        auto &c = loaded();
        if (!search.isEmpty()) {
            c.onSearch(search);
            // The filtering lands later, so the test waits for the empty result before reading the
            // text.
            QTRY_COMPARE(c.wishlist()->size(), 0);
        }
        QCOMPARE(c.emptyText(), text);
    }

    void searchOverTitles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("case") << u"CERITA"_s << QStringList{u"Cerita Bulan"_s};
        // The search matches part of a title, ignoring case and keeping spaces. "a b" matches
        // across the words of "Cerita Bulan", while "ab" matches nothing.
        QTest::newRow("spaces count") << u"a b"_s << QStringList{u"Cerita Bulan"_s};
        QTest::newRow("without the space") << u"ab"_s << QStringList{};
        QTest::newRow("inner space") << u"u k"_s << QStringList{u"buku kecil"_s};
        QTest::newRow("several") << u"la"_s << QStringList{u"Cerita Bulan"_s, u"Atlas Pelangi"_s};
        // An empty search shows every visible entry in server order again.
        QTest::newRow("cleared") << QString()
                                 << QStringList{u"Cerita Bulan"_s, u"Atlas Pelangi"_s,
                                                u"buku kecil"_s};
    }
    void searchOverTitles() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        auto &c = loaded();
        c.onSearch(u"zzz"_s);
        c.onSearch(text);
        // The spy is made after both calls, so the one change it sees arrives later, with the last
        // text applied.
        QSignalSpy changed(&c, &WishlistController::wishlistChanged);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(titles(c.books()), shown);
        // Only the last text counts, and nothing is asked of the service.
        QCOMPARE(server->requestsTo(kList).size(), 1);
    }

    void sortAlternates() {
        auto &c = loaded();
        // The sort starts off. The first call orders by title and the second reverses that order,
        // leaving the flag off again. "buku kecil" sorts after "Cerita Bulan", so the order is not
        // case-blind.
        QVERIFY(!c.sortToggle());
        c.sort();
        QCOMPARE(titles(c.books()),
                 (QStringList{u"Atlas Pelangi"_s, u"Cerita Bulan"_s, u"buku kecil"_s}));
        c.sort();
        QCOMPARE(titles(c.books()),
                 (QStringList{u"buku kecil"_s, u"Cerita Bulan"_s, u"Atlas Pelangi"_s}));
        QVERIFY(!c.sortToggle());
    }

    // Pulling down clears the search field but keeps the entries until the new list arrives.
    void refreshClearsTheSearch() {
        auto &c = loaded();
        c.onSearch(u"atlas"_s);
        QTRY_COMPARE(titles(c.books()), QStringList{u"Atlas Pelangi"_s});
        // The new list arrives 300 ms later, so the old filtered rows can be seen to stay in the
        // meantime.
        server->on(kList, list(Json::array({item("bp-9", "Baru")})).delayed(300));
        QSignalSpy cleared(&c, &WishlistController::searchCleared);
        c.onInit();
        // The search field is told to clear at once, before the answer arrives.
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(titles(c.books()), QStringList{u"Atlas Pelangi"_s});
        QTRY_COMPARE(titles(c.books()), QStringList{u"Baru"_s});
    }

    void aFailedLoadKeepsTheList() {
        auto &c = loaded();
        server->on(kList, message(500, "Rusak"));
        // An error answer leaves the three loaded entries in place.
        QCoro::waitFor(c.load());
        QCOMPARE(titles(c.books()).size(), 3);
        QVERIFY(c.contains(u"bp-1"_s));
    }

    void addingAsksNothing() {
        auto &c = loaded();
        server->on(kItem, result({{"id", "w-new"}}).delayed(300));
        const Json fresh = item("bp-7", "Zaman Baru");
        // Even with asks set, adding opens no question. The button animates once and counts as
        // wishlisted at once, and the screen stays on home.
        auto b = button(fresh, true);
        QVERIFY(b->shown());
        QVERIFY(!b->filled());
        QSignalSpy animate(b.get(), &WishlistButtonState::animate);
        b->tap();
        QCOMPARE(animate.size(), 1);
        QVERIFY(b->isWishlisted());
        QCOMPARE(nav->currentName(), Routes::home);
        // The change shows before the service has answered.
        QTRY_VERIFY(c.contains(u"bp-7"_s));
        QVERIFY(b->filled());
        // The new entry goes to the end of the list.
        QCOMPARE(titles(c.books()).last(), u"Zaman Baru"_s);
        QTRY_COMPARE(server->requestsTo(kItem).size(), 1);
        const auto post = server->requestsTo(kItem).first();
        QCOMPARE(post.method, QByteArray("POST"));
        // The body names only the library item's id.
        QCOMPARE(post.body, QByteArray(R"({"bukuPerpustakaanId":"bp-7"})"));
        // Then the list is fetched again: the service's list, without the new book here.
        QTRY_COMPARE(server->requestsTo(kList).size(), 2);
        // The refetched list is the one from init, which lacks bp-7, so the entry goes again.
        QTRY_VERIFY(!c.contains(u"bp-7"_s));
    }

    void removingWaitsForHapus_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Hapus") << true;
        QTest::newRow("Batal") << false;
    }
    void removingWaitsForHapus() {
        QFETCH(bool, yes);
        auto &c = loaded();
        auto b = button(item("bp-1", "Atlas Pelangi"), true);
        QVERIFY(b->filled() && b->isWishlisted());
        b->tap();
        // With asks set, removing first opens the remove dialog, which names the book.
        QTRY_COMPARE(nav->currentName(), Routes::wishlistRemoveDialog);
        QCOMPARE(c.pendingTitle(), u"Atlas Pelangi"_s);
        // A second tap while the question shows asks nothing more.
        b->tap();
        // Depth 2 is home plus the one dialog.
        QCOMPARE(nav->depth(), 2);
        c.answerRemoval(yes);
        // The test closes the dialog itself after giving the answer.
        nav->dismissTop();
        // With "Batal", the entry and the button stay and no request is sent.
        if (!yes) {
            QVERIFY(b->isWishlisted());
            QVERIFY(c.contains(u"bp-1"_s));
            QCOMPARE(server->requestsTo(kItem).size(), 0);
            return;
        }
        QTRY_VERIFY(!c.contains(u"bp-1"_s));
        QVERIFY(!b->isWishlisted());
        QTRY_COMPARE(server->requestsTo(kItem).size(), 1);
        const auto del = server->requestsTo(kItem).first();
        QCOMPARE(del.method, QByteArray("DELETE"));
        QCOMPARE(del.body, QByteArray(R"({"bukuPerpustakaanId":"bp-1"})"));
        // After the DELETE, the list is fetched again.
        QTRY_COMPARE(server->requestsTo(kList).size(), 2);
    }

    // The list refreshes while the question is open and rebuilds its cards: the card that
    // asked is gone before the member answers, or right after, before the request leaves.
    void aConfirmedRemovalOutlivesTheCardThatAsked_data() {
        QTest::addColumn<bool>("goneBeforeTheAnswer");
        QTest::newRow("card gone before the answer") << true;
        QTest::newRow("card gone right after the answer") << false;
    }
    void aConfirmedRemovalOutlivesTheCardThatAsked() {
        QFETCH(bool, goneBeforeTheAnswer);
        auto &c = loaded();
        auto b = button(item("bp-1", "Atlas Pelangi"), true);
        b->tap();
        QTRY_COMPARE(nav->currentName(), Routes::wishlistRemoveDialog);
        if (goneBeforeTheAnswer) {
            // The reload rebuilds the list while the question is open. The button that asked is
            // then destroyed before the answer is given.
            QCoro::waitFor(c.load());
            b.reset();
            c.answerRemoval(true);
        } else {
            // Here the answer comes first, and the button is destroyed before the request goes
            // out.
            c.answerRemoval(true);
            b.reset();
        }
        nav->dismissTop();
        // In both orders, the DELETE for bp-1 still goes out once.
        QTRY_COMPARE(server->requestsTo(kItem).size(), 1);
        QCOMPARE(server->requestsTo(kItem).first().method, QByteArray("DELETE"));
        QCOMPARE(server->requestsTo(kItem).first().body,
                 QByteArray(R"({"bukuPerpustakaanId":"bp-1"})"));
    }

    // Buttons without a question remove at once.
    void removingWithoutAQuestion() {
        auto &c = loaded();
        auto b = button(item("bp-2", "Cerita Bulan"));
        b->tap();
        // No dialog opens, and the screen stays on home.
        QCOMPARE(nav->currentName(), Routes::home);
        QTRY_VERIFY(!c.contains(u"bp-2"_s));
        QTRY_COMPARE(server->requestsTo(kItem).size(), 1);
        QCOMPARE(server->requestsTo(kItem).first().method, QByteArray("DELETE"));
    }

    // Under a search the card goes at once; the full list follows with the fetch.
    void removingUnderASearch() {
        auto &c = loaded();
        c.onSearch(u"atlas"_s);
        QTRY_COMPARE(titles(c.books()), QStringList{u"Atlas Pelangi"_s});
        // Delaying the removal's answer lets the test see the card gone from the filtered view
        // while the full list still holds it.
        server->on(kItem, result(Json::object()).delayed(300));
        auto b = button(item("bp-1", "Atlas Pelangi"));
        // The refetch after the removal answers with only bp-2.
        server->on(kList, list(Json::array({item("bp-2", "Cerita Bulan")})));
        b->tap();
        QTRY_VERIFY(titles(c.books()).isEmpty());
        // The card is gone from the search results, but the full list still holds bp-1 until the
        // fetch.
        QVERIFY(c.contains(u"bp-1"_s));
        // The fetch after it shows the full list again, search cleared.
        QTRY_COMPARE(titles(c.books()), QStringList{u"Cerita Bulan"_s});
        QVERIFY(!c.contains(u"bp-1"_s));
    }
};

QTEST_MAIN(TestWishlistController)
#include "tst_wishlist_controller.moc"
