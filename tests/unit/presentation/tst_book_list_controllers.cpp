// The four book list screens against a loopback catalogue: the debounced searches and which of
// them go out, the keys of every request in their order, a search that a newer one replaces,
// the next page at the very end with one request in flight, paging that starts over with every
// new first page, the sorts and their first directions, the category filter and the failures
// that are reported.
#include "controller_bed.h"
#include "presentation/books/books_controller.h"
#include "presentation/books/category_controller.h"
#include "presentation/books/recommendation_controller.h"
#include "presentation/books/search_page_controller.h"
#include "presentation/home/home_controller.h"
#include "shared/record_argument.h"
#include "shared/snackbar.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>

#include <functional>
#include <memory>

using namespace signin_test;
using Json = nlohmann::ordered_json;
using api::buku_perpustakaan::Payload;

namespace {

// Path of the library's catalogue endpoint. Every book-list request the screens send arrives here,
// and catalogueRequests reads the server's log for this path alone.
const QByteArray kCatalogue = "/buku-perpustakaan/by-id/lib-1";
// Path of the library's category list, answered in init with two categories.
const QByteArray kCategories = "/katalog-buku-perpustakaan/lib-1";

// Builds one catalogue entry. The ids come from the title, so entry("a2") gets id "bp-a2", which
// the card test reads back after opening the second row. Passing visible=false makes an entry that
// the paging test expects the list to leave out.
Json entry(const QString &title, int hargaSewa = 500, bool visible = true) {
    const std::string t = title.toStdString();
    return {{"id", "bp-" + t},
            {"buku", {{"id", "b-" + t}, {"judul", t}, {"hargaSewa", hargaSewa}}},
            {"jumlahSiapPinjam", 2},
            {"isPin", true},
            {"isVisible", visible}};
}

// Wraps the entries as a 200 answer under result.payload, with currentPage fixed at 1 whatever
// page was asked for. delayMs holds the answer back so that a request stays in flight while the
// test acts.
Reply pageOf(const QList<Json> &entries, int delayMs = 0) {
    Json payload = Json::array();
    for (const auto &e : entries)
        payload.push_back(e);
    return Reply::json(200, {{"result", {{"currentPage", 1}, {"payload", payload}}}})
        .delayed(delayMs);
}

// One category record. urutanDitampilkan is its display place, so k1 (order 1) is expected first
// even though init serves k2 first.
Json category(const std::string &id, int order) {
    return {{"id", id},
            {"nama", "Kategori " + id},
            {"urutanDitampilkan", order},
            {"icon", {{"id", "icon-" + id}}}};
}

// A request's query, decoded, keys in the order they were sent: "isPin=true&page=2".
QString queryText(const ScriptServer::Request &r) {
    // Uses fully decoded pairs, so spaces in a value stay as typed (" ab "). A request with no
    // query gives the empty string that the tests write as QString().
    QStringList parts;
    for (const auto &[key, value] : r.queryItems().queryItems(QUrl::FullyDecoded))
        parts << key + u'=' + value;
    return parts.join(u'&');
}

// Titles in row order, so every comparison also checks the order the model holds.
QStringList titles(const BookListModel &model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.value(row, BookListModel::JudulRole).toString();
    return out;
}

// "a b c" gives the entries a, b, c priced 100, 300, 200 times their place in `prices`.
QList<Json> entries(const QStringList &names, const QList<int> &prices = {}) {
    // A name without a matching price gets 500. For example, entries({"m","c","x"},
    // {30000,10000,20000}) prices m at 30000, c at 10000 and x at 20000.
    QList<Json> out;
    for (qsizetype i = 0; i < names.size(); ++i)
        out << entry(names[i], i < prices.size() ? prices[i] : 500);
    return out;
}

// The library each screen opened through open() gets before onInit. Its id "lib-1" matches the
// paths the server answers.
api::perpustakaan::Perpustakaan library() {
    api::perpustakaan::Perpustakaan p;
    p.id = u"lib-1"_s;
    p.nama = u"Perpustakaan Satu"_s;
    return p;
}

// Picks which controller a data-driven test opens and which of its methods typeInto and pressSort
// call.
enum class Screen { Books, Category, Recommendation, Search };

} // namespace

// Lets Screen be used as a QTest data column.
Q_DECLARE_METATYPE(Screen)

class TestBookListControllers : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // Owns the open controller. Resetting it destroys that controller, so cleanup and the
    // abandoned-answer test reset the model tester first, because the tester watches this
    // controller's model.
    std::unique_ptr<BookListScreen> screen;
    // Checks the books model's consistency on every change and reports any breach as a QtTest
    // failure.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // What the catalogue answers, by the decoded query of the request.
    std::function<Reply(const QString &query)> catalogue;

    // The decoded query of each catalogue request in the order sent. Tests take the tail after a
    // count read beforehand, so the first load is not counted twice.
    QStringList catalogueRequests() const {
        QStringList out;
        for (const auto &r : server->requestsTo(kCatalogue))
            out << queryText(r);
        return out;
    }

    // Builds the controller and hands it the library and its argument, but does not call onInit.
    // Tests can therefore check the state right after their own onInit call. The new controller
    // replaces the old one, and a fresh tester watches the new books model.
    template <class C> C &open(const QVariant &argument = {}) {
        auto *c = new C(nav.get());
        c->setLibrary(library());
        c->setArgument(argument);
        screen.reset(c);
        tester = std::make_unique<QAbstractItemModelTester>(
            c->books(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return *c;
    }

    // The k1 category as a map, the form CategoryController takes as its argument. Its nama
    // "Kategori k1" becomes the screen's title.
    static QVariant categoryArgument() { return RecordArgument::toMap(category("k1", 1)); }

    // Entries turned into a list of maps. RecommendationController shows this list on onInit
    // without sending a request.
    static QVariant handedOver(const QStringList &names, const QList<int> &prices = {}) {
        QVariantList list;
        for (const Json &e : entries(names, prices))
            list << RecordArgument::toMap(e);
        return list;
    }

    // Opens a screen and waits for its first list.
    BookListScreen &openLoaded(Screen which) {
        // Each screen gets the argument it needs. Recommendation is handed r1 and r2, so its first
        // list comes without a catalogue request.
        switch (which) {
        case Screen::Books:
            open<BooksController>().onInit();
            break;
        case Screen::Category:
            open<CategoryController>(categoryArgument()).onInit();
            break;
        case Screen::Recommendation:
            open<RecommendationController>(handedOver({u"r1"_s, u"r2"_s})).onInit();
            break;
        case Screen::Search:
            open<SearchPageController>().onInit();
            break;
        }
        // QTRY_VERIFY returns from the enclosing function on failure, which a function returning a
        // reference cannot do. The void lambda gives it somewhere to return to.
        [&] { QTRY_VERIFY(!screen->books()->isLoading() && !screen->books()->isRefreshing()); }();
        return *screen;
    }

    // The screen's own search operation.
    static void typeInto(BookListScreen &s, Screen which, const QString &text) {
        // The search method has different names on different controllers (search or onSearch), so
        // the cast follows `which`. It is only valid when `which` matches the controller actually
        // open.
        switch (which) {
        case Screen::Books:
            static_cast<BooksController &>(s).search(text);
            break;
        case Screen::Category:
            static_cast<CategoryController &>(s).onSearch(text);
            break;
        case Screen::Recommendation:
            static_cast<RecommendationController &>(s).onSearch(text);
            break;
        case Screen::Search:
            static_cast<SearchPageController &>(s).search(text);
            break;
        }
    }

    static void pressSort(BookListScreen &s, Screen which) {
        // Same dispatch as typeInto, for the sort button: sortBooks on two screens, sort on the
        // others.
        switch (which) {
        case Screen::Books:
            static_cast<BooksController &>(s).sortBooks();
            break;
        case Screen::Category:
            static_cast<CategoryController &>(s).sort();
            break;
        case Screen::Recommendation:
            static_cast<RecommendationController &>(s).sort();
            break;
        case Screen::Search:
            static_cast<SearchPageController &>(s).sortBooks();
            break;
        }
    }

    void waitForRequests(int n) {
        // Reaching the count is not enough, because the answer may still be on its way. The second
        // wait also covers a debounced search that has not gone out yet, a running refresh and a
        // next page being loaded.
        QTRY_COMPARE(catalogueRequests().size(), n);
        QTRY_VERIFY(!screen->isSearchPending() && !screen->books()->isRefreshing() &&
                    !screen->books()->isLoadingMore());
    }

    static void addScreens() {
        // One row per screen, for the tests that every screen must pass alike.
        QTest::addColumn<Screen>("which");
        QTest::newRow("all books") << Screen::Books;
        QTest::newRow("category") << Screen::Category;
        QTest::newRow("recommendation") << Screen::Recommendation;
        QTest::newRow("search") << Screen::Search;
    }

private slots:
    void init() {
        // Before each test: server up, default catalogue, two categories, a stored login for
        // lib-1, the update route shown, and no snackbar pending.
        serve();
        // Default answers. With no page, it returns two entries prefixed by the searched title, or
        // "a" without one: "buku[judul][lke]=las" gives las1 and las2. Pages 2 and 3 give one
        // entry each, such as "ap2". Pages above 3 come back empty.
        catalogue = [](const QString &query) {
            const QUrlQuery q(query);
            const QString search = q.queryItemValue(u"buku[judul][lke]"_s);
            const QString page = q.queryItemValue(u"page"_s);
            const QString prefix = search.isEmpty() ? u"a"_s : search;
            if (page.isEmpty())
                return pageOf(entries({prefix + u"1"_s, prefix + u"2"_s}));
            if (page.toInt() > 3)
                return pageOf({});
            return pageOf(entries({prefix + u"p"_s + page}));
        };
        // The handler calls `catalogue` through `this` on every request, so a test that reassigns
        // it changes every answer from then on.
        server->onHandler(
            kCatalogue, [this](const ScriptServer::Request &r) { return catalogue(queryText(r)); });
        // k2 is served before k1 so that sorting by display order is visible in the tests.
        server->on(kCategories,
                   Reply::json(200, {{"result",
                                      {{"totalAllData", 2},
                                       {"listKatalogBukuPerpustakaan",
                                        Json::array({category("k2", 2), category("k1", 1)})}}}}));
        QVERIFY(storePrefs({{u"isLogin"_s, true},
                            {u"access"_s, u"access-1"_s},
                            {u"refresh"_s, u"refresh-1"_s},
                            {u"idPerpustakaan"_s, u"lib-1"_s}}));
        // The update route is where the filter sheet test expects to land after closing the sheet.
        navigate(Routes::update);
        QVERIFY(quietSnackbar());
    }

    void cleanup() {
        // The tester goes first because it watches the model owned by the screen.
        tester.reset();
        screen.reset();
        tearDown();
    }

    // ---- first loads ----

    void allBooksFirstLoadListsEveryBookAndTheCategories() {
        auto &books = open<BooksController>();
        books.onInit();
        // Loading is already set right after onInit, before any answer.
        QVERIFY(books.books()->isLoading());
        waitForRequests(1);
        // The all-books list with no search or category sends a request with no query keys at all.
        QCOMPARE(catalogueRequests(), QStringList{QString()});
        QCOMPARE(titles(*books.books()), (QStringList{u"a1"_s, u"a2"_s}));
        // Categories come from their own request, so their count is awaited separately.
        QTRY_COMPARE(books.categories()->count(), 2);
        // In display order.
        QCOMPARE(books.categories()->value(0, CategoryListModel::NamaRole).toString(),
                 u"Kategori k1"_s);
        // With no category chosen, the title ends in a space. Choosing one appends its name, as in
        // "Semua Buku Kategori k2".
        QCOMPARE(books.title(), u"Semua Buku "_s);
        QCOMPARE(books.emptyText(), u"Buku yang Anda cari tidak ada"_s);
    }

    void categoryFirstLoadAsksForItsCategory() {
        auto &c = open<CategoryController>(categoryArgument());
        c.onInit();
        waitForRequests(1);
        // The category screen's only key is the category id taken from its argument.
        QCOMPARE(catalogueRequests(), QStringList{u"katalogBukuPerpustakaanId=k1"_s});
        QCOMPARE(c.title(), u"Kategori k1"_s);
        QCOMPARE(c.emptyText(), u"Tidak ada buku di Katalog Kategori k1"_s);
        // A category without a name.
        auto &unnamed = open<CategoryController>(QVariantMap{{u"id"_s, u"k9"_s}});
        unnamed.onInit();
        QCOMPARE(unnamed.title(), u"-"_s);
        QCOMPARE(unnamed.emptyText(), u"Tidak ada buku di Katalog -"_s);
    }

    void recommendationsShowWhatWasHandedOverWithoutARequest() {
        auto &r = open<RecommendationController>(handedOver({u"r1"_s, u"r2"_s}));
        r.onInit();
        QCOMPARE(titles(*r.books()), (QStringList{u"r1"_s, u"r2"_s}));
        QVERIFY(!r.books()->isLoading());
        QCOMPARE(r.emptyText(), u"Tidak ada buku yang sedang direkomendasikan"_s);
        // Equal arguments count as the very end of the list, as the paging test shows. The next
        // page is page 2, and its single entry ap2 goes after the handed-over entries.
        r.loadMore(300, 300);
        waitForRequests(1);
        QCOMPARE(catalogueRequests(), QStringList{u"isPin=true&page=2"_s});
        QCOMPARE(titles(*r.books()), (QStringList{u"r1"_s, u"r2"_s, u"ap2"_s}));
    }

    void searchScreenStartsWithTheEmptySearchAfterThePause() {
        auto &s = open<SearchPageController>();
        s.onInit();
        // The search screen does not send its first search at once: it schedules the empty search
        // behind the same pause as typed text.
        QVERIFY(s.isSearchPending());
        QVERIFY(catalogueRequests().isEmpty());
        waitForRequests(1);
        QCOMPARE(catalogueRequests(), QStringList{QString()});
    }

    // ---- typed searches ----

    void letterTypedAndDeletedSendsOnlyTheEmptySearch() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        // "x" waits for the pause, but emptying the field sends right away and drops "x". That
        // leaves two requests: the first load and one empty search.
        books.search(u"x"_s);
        QVERIFY(books.isSearchPending());
        books.search(QString());
        // The emptied field does not wait for the pause.
        waitForRequests(2);
        QVERIFY(!books.isSearchPending());
        QCOMPARE(catalogueRequests(), (QStringList{QString(), QString()}));
    }

    void aBurstOfKeystrokesSendsOneSearch_data() { addScreens(); }
    void aBurstOfKeystrokesSendsOneSearch() {
        QFETCH(Screen, which);
        BookListScreen &s = openLoaded(which);
        const qsizetype before = catalogueRequests().size();
        // All three keystrokes land inside the pause, so only the last text, "las", goes out.
        for (const QString &text : {u"l"_s, u"la"_s, u"las"_s})
            typeInto(s, which, text);
        QVERIFY(s.isSearchPending());
        waitForRequests(int(before) + 1);
        QVERIFY(catalogueRequests().constLast().contains(u"buku[judul][lke]=las"_s));
        QCOMPARE(titles(*s.books()), (QStringList{u"las1"_s, u"las2"_s}));
    }

    void blanksOnlySendNoTitleButWaitLikeText_data() { addScreens(); }
    void blanksOnlySendNoTitleButWaitLikeText() {
        QFETCH(Screen, which);
        BookListScreen &s = openLoaded(which);
        const qsizetype before = catalogueRequests().size();
        // Blanks only: the search is still pending like text, but the request that goes out
        // carries no title key.
        typeInto(s, which, u"   "_s);
        QVERIFY(s.isSearchPending());
        waitForRequests(int(before) + 1);
        QVERIFY(!catalogueRequests().constLast().contains(u"judul"_s));
    }

    // Keys of a search and of the page after it, in the order they go out.
    void queryKeysAndTheirOrder_data() {
        QTest::addColumn<Screen>("which");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("next");
        QTest::newRow("all books")
            << Screen::Books << u"buku[judul][lke]= ab "_s << u"buku[judul][lke]= ab &page=2"_s;
        QTest::newRow("category") << Screen::Category
                                  << u"katalogBukuPerpustakaanId=k1&buku[judul][lke]= ab "_s
                                  << u"katalogBukuPerpustakaanId=k1&buku[judul][lke]= ab &page=2"_s;
        QTest::newRow("recommendation")
            << Screen::Recommendation << u"isPin=true&buku[judul][lke]= ab "_s
            << u"isPin=true&buku[judul][lke]= ab &page=2"_s;
        QTest::newRow("search") << Screen::Search << u"buku[judul][lke]= ab "_s
                                << u"buku[judul][lke]= ab &page=2"_s;
    }
    void queryKeysAndTheirOrder() {
        QFETCH(Screen, which);
        QFETCH(QString, first);
        QFETCH(QString, next);
        BookListScreen &s = openLoaded(which);
        const qsizetype before = catalogueRequests().size();
        typeInto(s, which, u" ab "_s);
        waitForRequests(int(before) + 1);
        // At the very end after the search, the next request is that search's page 2.
        s.loadMore(500, 500);
        waitForRequests(int(before) + 2);
        QCOMPARE(catalogueRequests().mid(before), (QStringList{first, next}));
    }

    void categoryFilterGoesAfterTheTitle() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        QTRY_COMPARE(books.categories()->count(), 2);
        books.search(u"ab"_s);
        // Row 1 is k2, because the rows are in display order. The title changes at once, before
        // any answer. Both changes fall inside one pause, and the last request carries the title
        // key first and the category after it.
        books.changeCategory(1);
        QCOMPARE(books.title(), u"Semua Buku Kategori k2"_s);
        waitForRequests(2);
        QCOMPARE(catalogueRequests().constLast(),
                 u"buku[judul][lke]=ab&katalogBukuPerpustakaanId=k2"_s);
        // The next page keeps both keys and adds page=2 last.
        books.loadMore(10, 10);
        waitForRequests(3);
        QCOMPARE(catalogueRequests().constLast(),
                 u"buku[judul][lke]=ab&katalogBukuPerpustakaanId=k2&page=2"_s);
    }

    void anOlderSearchsAnswerIsIgnored_data() { addScreens(); }
    void anOlderSearchsAnswerIsIgnored() {
        QFETCH(Screen, which);
        BookListScreen &s = openLoaded(which);
        // Keeps the default handler so the replacement can delay its answers.
        const auto plain = catalogue;
        // The older search's answer would come first.
        catalogue = [plain](const QString &query) {
            if (query.contains(u"slow"_s))
                return pageOf(entries({u"slow1"_s}), 400);
            return plain(query).delayed(800);
        };
        QStringList seen;
        // Records the titles at each model reset, so a list that was shown even briefly is caught,
        // not just the final one.
        connect(s.books(), &QAbstractItemModel::modelReset, this,
                [&] { seen << titles(*s.books()).join(u','); });
        typeInto(s, which, u"slow"_s);
        // Typing "fast" waits until the slow request has really gone out, so both requests are in
        // flight together.
        QTRY_VERIFY(catalogueRequests().join(u'|').contains(u"slow"_s));
        typeInto(s, which, u"fast"_s);
        QTRY_COMPARE(titles(*s.books()), (QStringList{u"fast1"_s, u"fast2"_s}));
        QVERIFY2(!seen.join(u'|').contains(u"slow"_s), qPrintable(seen.join(u'|')));
        QVERIFY(!s.books()->isRefreshing());
    }

    void searchScreenKeepsItsResultsWhileTheNextSearchRuns() {
        auto &s = static_cast<SearchPageController &>(openLoaded(Screen::Search));
        // Every request answers b1 after 300 ms, long enough to see the state in between.
        catalogue = [](const QString &) { return pageOf(entries({u"b1"_s}), 300); };
        s.search(u"b"_s);
        // The search screen marks itself refreshing, not loading, and keeps a1 and a2 visible
        // until b1 arrives.
        QTRY_VERIFY(s.books()->isRefreshing());
        QVERIFY(!s.books()->isLoading());
        QCOMPARE(titles(*s.books()), (QStringList{u"a1"_s, u"a2"_s}));
        QTRY_COMPARE(titles(*s.books()), QStringList{u"b1"_s});
    }

    void listScreensShowPlaceholdersWhileTheirSearchRuns_data() {
        QTest::addColumn<Screen>("which");
        QTest::newRow("all books") << Screen::Books;
        QTest::newRow("category") << Screen::Category;
        QTest::newRow("recommendation") << Screen::Recommendation;
    }
    // The three list screens switch to placeholders (loading) for a new search, unlike the search
    // screen.
    void listScreensShowPlaceholdersWhileTheirSearchRuns() {
        QFETCH(Screen, which);
        BookListScreen &s = openLoaded(which);
        // Every request fails with 500 from here on.
        catalogue = [](const QString &) { return Reply::json(500, {{"message", "Rusak"}}); };
        typeInto(s, which, u"z"_s);
        QTRY_VERIFY(s.books()->isLoading());
        QTRY_VERIFY(!s.books()->isRefreshing());
        // A failed search keeps the placeholders and says nothing.
        QVERIFY(s.books()->isLoading());
        QVERIFY(Snackbar::instance()->isIdle());
    }

    // ---- paging ----

    void nextPageOnlyAtTheVeryEndWithOneRequestInFlight_data() { addScreens(); }
    void nextPageOnlyAtTheVeryEndWithOneRequestInFlight() {
        QFETCH(Screen, which);
        BookListScreen &s = openLoaded(which);
        const qsizetype before = catalogueRequests().size();
        const auto plain = catalogue;
        catalogue = [plain](const QString &query) { return plain(query).delayed(200); };
        // 399 of 400 is not the end. A list too short to scroll (0, 0) does not start a load
        // either.
        s.loadMore(399, 400);
        s.loadMore(0, 0); // a list too short to scroll
        QVERIFY(!s.isLoadingMore());
        // Only this call at the end starts a load. The two calls after it come while a request is
        // in flight and add none, so only one request is made.
        s.loadMore(400, 400);
        QVERIFY(s.isLoadingMore());
        s.loadMore(400, 400);
        s.loadMore(400, 400);
        waitForRequests(int(before) + 1);
        // Page 2 has arrived, so the next page to ask for is 3.
        QCOMPARE(s.books()->nextPage(), 3);
        s.loadMore(400, 400);
        waitForRequests(int(before) + 2);
        QVERIFY(catalogueRequests().constLast().endsWith(u"page=3"_s));
        QCOMPARE(s.books()->nextPage(), 4);
    }

    void hiddenOnlyPageAdvancesAndEmptyPageRepeats() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        // Page 2 holds only hidden entries, and every other request returns nothing.
        catalogue = [](const QString &query) {
            if (query.endsWith(u"page=2"_s))
                return pageOf({entry(u"h1"_s, 1, false), entry(u"h2"_s, 1, false)});
            return pageOf({});
        };
        books.loadMore(1, 1);
        waitForRequests(2);
        // The two hidden entries are not added, so the count stays at a1 and a2. The page still
        // counts as read, and nextPage moves on to 3.
        QCOMPARE(books.books()->count(), 2);
        QCOMPARE(books.books()->nextPage(), 3);
        books.loadMore(1, 1);
        waitForRequests(3);
        // An empty page 3 leaves nextPage at 3, so the following request asks for page 3 again.
        QCOMPARE(books.books()->nextPage(), 3);
        books.loadMore(1, 1);
        waitForRequests(4);
        QCOMPARE(catalogueRequests().mid(2), (QStringList{u"page=3"_s, u"page=3"_s}));
    }

    void failedNextPageChangesNothingAndSaysNothing() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        // The category load finishes before the snackbar count is read, so its answer cannot
        // change the count.
        QTRY_COMPARE(books.categories()->count(), 2);
        const int shown = Snackbar::instance()->shownCount();
        catalogue = [](const QString &) { return Reply::json(500, {{"message", "Rusak"}}); };
        books.loadMore(1, 1);
        waitForRequests(2);
        // The failed page leaves count, nextPage and the load-more flag as they were, and shows no
        // snackbar.
        QCOMPARE(books.books()->count(), 2);
        QCOMPARE(books.books()->nextPage(), 2);
        QVERIFY(!books.isLoadingMore());
        QCOMPARE(Snackbar::instance()->shownCount(), shown);
    }

    // A new first page starts the paging over: the page after a search is that search's own
    // second page, not the number an earlier list had reached.
    void everyNewFirstPageRestartsPagingAtTwo_data() {
        QTest::addColumn<Screen>("which");
        QTest::addColumn<QString>("how");
        QTest::newRow("all books, search") << Screen::Books << u"search"_s;
        QTest::newRow("all books, category") << Screen::Books << u"category"_s;
        QTest::newRow("all books, refresh") << Screen::Books << u"refresh"_s;
        QTest::newRow("category, search") << Screen::Category << u"search"_s;
        QTest::newRow("category, refresh") << Screen::Category << u"refresh"_s;
        QTest::newRow("recommendation, search") << Screen::Recommendation << u"search"_s;
        QTest::newRow("recommendation, refresh") << Screen::Recommendation << u"refresh"_s;
        QTest::newRow("search, search") << Screen::Search << u"search"_s;
    }
    void everyNewFirstPageRestartsPagingAtTwo() {
        QFETCH(Screen, which);
        QFETCH(QString, how);
        BookListScreen &s = openLoaded(which);
        // The category row of this test needs category rows to choose from.
        if (which == Screen::Books)
            QTRY_COMPARE(static_cast<BooksController &>(s).categories()->count(), 2);
        s.loadMore(1, 1);
        // The count already matches, so this only waits for the next-page load to end.
        waitForRequests(int(catalogueRequests().size()));
        s.loadMore(1, 1);
        // Pages 2 and 3 have been read, so nextPage has reached 4.
        QTRY_COMPARE(s.books()->nextPage(), 4);
        waitForRequests(int(catalogueRequests().size()));

        // A new first page comes from a search, from choosing category 0, or from onInit as a
        // refresh.
        if (how == u"search")
            typeInto(s, which, u"baru"_s);
        else if (how == u"category")
            static_cast<BooksController &>(s).changeCategory(0);
        else
            s.onInit();
        QTRY_COMPARE(s.books()->nextPage(), 2);
        QTRY_VERIFY(!s.isSearchPending() && !s.books()->isRefreshing());
        const qsizetype before = catalogueRequests().size();
        s.loadMore(1, 1);
        waitForRequests(int(before) + 1);
        // The first next page after the new list asks for page 2, not page 4.
        QVERIFY2(catalogueRequests().constLast().endsWith(u"page=2"_s),
                 qPrintable(catalogueRequests().constLast()));
    }

    // ---- sorting ----

    void firstSortPressDirection_data() {
        // The first and second press give opposite orders. The expected first direction depends on
        // the screen.
        QTest::addColumn<Screen>("which");
        QTest::addColumn<QStringList>("firstPress");
        QTest::addColumn<QStringList>("secondPress");
        // Loaded as m (300), c (100), x (200).
        QTest::newRow("all books: highest price first")
            << Screen::Books << QStringList{u"m"_s, u"x"_s, u"c"_s}
            << QStringList{u"c"_s, u"x"_s, u"m"_s};
        QTest::newRow("search: highest price first")
            << Screen::Search << QStringList{u"m"_s, u"x"_s, u"c"_s}
            << QStringList{u"c"_s, u"x"_s, u"m"_s};
        QTest::newRow("recommendation: lowest price first")
            << Screen::Recommendation << QStringList{u"c"_s, u"x"_s, u"m"_s}
            << QStringList{u"m"_s, u"x"_s, u"c"_s};
        QTest::newRow("category: A to Z") << Screen::Category << QStringList{u"c"_s, u"m"_s, u"x"_s}
                                          << QStringList{u"x"_s, u"m"_s, u"c"_s};
    }
    void firstSortPressDirection() {
        QFETCH(Screen, which);
        QFETCH(QStringList, firstPress);
        QFETCH(QStringList, secondPress);
        const QStringList names{u"m"_s, u"c"_s, u"x"_s};
        const QList<int> prices{30000, 10000, 20000};
        // Every request answers m, c and x, in that order.
        catalogue = [&](const QString &) { return pageOf(entries(names, prices)); };
        if (which == Screen::Recommendation) {
            // Recommendation is given the list itself. openLoaded would hand it r1 and r2 instead.
            open<RecommendationController>(handedOver(names, prices)).onInit();
        } else {
            openLoaded(which);
        }
        // The list has arrived in server order, unsorted.
        QTRY_COMPARE(titles(*screen->books()), names);
        pressSort(*screen, which);
        QCOMPARE(titles(*screen->books()), firstPress);
        pressSort(*screen, which);
        QCOMPARE(titles(*screen->books()), secondPress);
    }

    void sortBeforeTheFirstPageOnlyFlipsTheSwitch() {
        // The first page arrives 300 ms late, so the sort button can be pressed before any list
        // exists.
        catalogue = [](const QString &) {
            return pageOf(entries({u"m"_s, u"c"_s, u"x"_s}, {30000, 10000, 20000}), 300);
        };
        auto &books = open<BooksController>();
        books.onInit();
        QVERIFY(!books.sortToggle());
        // With no list yet, the press only flips sortToggle. The list stays loading and arrives in
        // server order (m, c, x).
        books.sortBooks();
        QVERIFY(books.sortToggle());
        QVERIFY(books.books()->isLoading());
        QTRY_COMPARE(titles(*books.books()), (QStringList{u"m"_s, u"c"_s, u"x"_s}));
        // The next press sorts the other way: lowest first.
        books.sortBooks();
        QCOMPARE(titles(*books.books()), (QStringList{u"c"_s, u"x"_s, u"m"_s}));
        QVERIFY(!books.sortToggle());
    }

    // ---- the category filter ----

    void tappingTheSelectedCategorySendsNothing() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        QTRY_COMPARE(books.categories()->count(), 2);
        // Choosing a category starts a pending search, sent after the pause with the category id
        // as its only key.
        books.changeCategory(0);
        QVERIFY(books.isSearchPending());
        waitForRequests(2);
        QCOMPARE(catalogueRequests().constLast(), u"katalogBukuPerpustakaanId=k1"_s);
        // Tapping the category already chosen sends nothing and starts no refresh.
        books.changeCategory(0);
        QVERIFY(!books.isSearchPending());
        QVERIFY(!books.books()->isRefreshing());
        // "Hapus": every category again, and the title loses the name.
        QCOMPARE(books.title(), u"Semua Buku Kategori k1"_s);
        // Index -1 clears the filter. The title drops the name at once, and the next request has
        // no keys.
        books.changeCategory(-1);
        QCOMPARE(books.title(), u"Semua Buku "_s);
        waitForRequests(3);
        QCOMPARE(catalogueRequests().constLast(), QString());
        // An index past the last row is ignored.
        books.changeCategory(5); // no such row
        QVERIFY(!books.isSearchPending());
    }

    // A refresh lists every book; the text still in the field goes with the next category.
    void refreshListsEveryBookOfEveryCategory() {
        auto &books = static_cast<BooksController &>(openLoaded(Screen::Books));
        QTRY_COMPARE(books.categories()->count(), 2);
        // The title "ab" and category k2 both go into one request.
        books.search(u"ab"_s);
        books.changeCategory(1);
        waitForRequests(2);
        // onInit as a refresh clears the chosen category and reloads the categories. Its request
        // has no keys, even though "ab" is still in the field.
        books.onInit();
        QCOMPARE(books.selectedCategory(), -1);
        QVERIFY(books.categories()->isLoading());
        waitForRequests(3);
        QCOMPARE(catalogueRequests().constLast(), QString());
        QTRY_COMPARE(books.categories()->count(), 2);
        // Choosing a category afterwards sends the kept text "ab" together with k1.
        books.changeCategory(0);
        waitForRequests(4);
        QCOMPARE(catalogueRequests().constLast(),
                 u"buku[judul][lke]=ab&katalogBukuPerpustakaanId=k1"_s);
    }

    void theFilterSheetOpensOnlyWithCategories() {
        // The categories arrive after 300 ms with an empty result, so the sheet is first tried
        // while they are still loading.
        server->on(kCategories, Reply::json(200, {{"result", {}}}).delayed(300));
        auto &books = open<BooksController>();
        books.onInit();
        // While the categories are loading, the sheet does not open.
        books.showFilter();
        QVERIFY(nav->currentName() != Routes::booksCategoryFilter);
        QTRY_VERIFY(!books.categories()->isLoading());
        // Once loading has ended, the sheet opens even though no categories came back.
        books.showFilter();
        QCOMPARE(nav->currentName(), Routes::booksCategoryFilter);
        // Clearing the filter from the sheet leaves the sheet open. Only closeFilter goes back to
        // the update route.
        books.changeCategory(-1);
        QCOMPARE(nav->currentName(), Routes::booksCategoryFilter);
        books.closeFilter();
        QCOMPARE(nav->currentName(), Routes::update);
    }

    // ---- failures that are reported ----

    void categoryListFailureSnackBar_data() {
        QTest::addColumn<bool>("connection");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("server") << false << u"Error 500"_s << u"Server sedang rusak"_s;
        QTest::newRow("connection") << true << QString() << u"Terjadi kesalahan koneksi"_s;
    }
    void categoryListFailureSnackBar() {
        QFETCH(bool, connection);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Sends every request to an address that cannot be reached, so every call fails to
        // connect.
        if (connection)
            pointApiAt(unreachableUrl());
        else
            server->on(kCategories, signin_test::message(500, "Server sedang rusak"));
        auto &books = open<BooksController>();
        books.onInit();
        // A server error shows "Error" with its status as the title. A connection error shows no
        // title.
        expectSnack(title, message);
        // The failed category list stays loading.
        QVERIFY(books.categories()->isLoading());
    }

    void categoryFirstLoadFailureSnackBar_data() {
        QTest::addColumn<bool>("connection");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("server") << false << u"Error: 404"_s << u"Katalog tidak ditemukan"_s;
        QTest::newRow("connection") << true << QString() << u"Terjadi kesalahan koneksi"_s;
    }
    void categoryFirstLoadFailureSnackBar() {
        QFETCH(bool, connection);
        QFETCH(QString, title);
        QFETCH(QString, message);
        if (connection)
            pointApiAt(unreachableUrl());
        else
            catalogue = [](const QString &) {
                return signin_test::message(404, "Katalog tidak ditemukan");
            };
        auto &c = open<CategoryController>(categoryArgument());
        c.onInit();
        // A failed first page of the category screen is reported, unlike a failed search, and its
        // list stays loading.
        expectSnack(title, message);
        QVERIFY(c.books()->isLoading());
    }

    // ---- leaving for the book ----

    void aCardOpensTheBookWithItsEntry() {
        BookListScreen &s = openLoaded(Screen::Search);
        // Row 1 is a2, so the book screen gets that entry's record, whose id is "bp-a2".
        s.openBook(s.books()->argumentAt(1));
        QCOMPARE(nav->currentName(), Routes::book);
        const auto entry = RecordArgument::fromArgument<Payload>(nav->currentArgument());
        QVERIFY(entry);
        QCOMPARE(entry->id.value_or(QString()), u"bp-a2"_s);
    }

    // A list opened before the home screen has its library waits for it, loading, and asks
    // nothing for a library it does not know (an "Error 403" would show first).
    void aListOpenedBeforeTheLibraryStartsOverWithIt() {
        const auto result = [](const Json &r) { return Reply::json(200, {{"result", r}}); };
        // last-access answers after 200 ms, so the list's onInit runs before the library is known.
        server->on("/hak-akses/last-access",
                   result({{"id", "h-1"}, {"perpustakaanId", "lib-1"}}).delayed(200));
        server->on("/hak-akses/check-access-right/lib-1", result({{"hakAkses", true}}));
        server->on("/hak-akses/set-default-access-right", result({{"hakAkses", true}}));
        server->on("/perpustakaan/default/banner", result({{"listBanner", Json::array()}}));
        server->on("/hak-akses/all-access", result({{"listAccess", Json::array()}}));
        server->on("/perpustakaan/KODE1", result({{"id", "lib-1"}, {"nama", "Satu"}}));
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, u"KODE1"_s}}));
        // Registers the home screen's controller. The test then expects the list's onInit to have
        // made it.
        registry->lazyPut<HomeController>();

        auto *books = new BooksController(nav.get());
        screen.reset(books);
        // Built without open(), so the controller starts with no library.
        QVERIFY(!books->library());
        books->onInit();
        // The home screen starts (the tab frame makes it) and brings the library.
        QVERIFY(registry->find<HomeController>());
        QVERIFY(books->books()->isLoading());
        QTRY_VERIFY(books->library());
        QTRY_VERIFY(!books->books()->isLoading());
        QCOMPARE(titles(*books->books()), (QStringList{u"a1"_s, u"a2"_s}));
        // No request may go out with "-" in place of the library id.
        for (const auto &request : server->requests())
            QVERIFY2(!request.path.endsWith("/-"), request.target.constData());
    }

    // The member leaves while the first page is on its way: its late answer finds nobody.
    void aControllerGoneBeforeItsAnswerIsLeftAlone() {
        // Every request answers "z" after 200 ms.
        catalogue = [](const QString &) { return pageOf(entries({u"z"_s}), 200); };
        auto &books = open<BooksController>();
        books.onInit();
        // The first page has gone out but has not been answered when the controller and its tester
        // are destroyed.
        QTRY_COMPARE(catalogueRequests().size(), 1);
        tester.reset();
        screen.reset();
        // A later screen's answer, asked for after it, comes after the abandoned one.
        auto &search = open<SearchPageController>();
        search.onInit();
        // The search screen's own answer shows "z", and exactly two requests were made: the
        // abandoned one and this one.
        QTRY_COMPARE(titles(*search.books()), QStringList{u"z"_s});
        QCOMPARE(catalogueRequests().size(), 2);
    }
};

// Builds the application and runs the private slots, calling init before each test and cleanup
// after it.
QTEST_MAIN(TestBookListControllers)
#include "tst_book_list_controllers.moc"
