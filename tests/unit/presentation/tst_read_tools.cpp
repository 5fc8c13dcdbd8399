// The reader's tools without a book: the go-to-page field rules, the tap zones and full screen,
// the search toolbar's events and the reader's reactions, and the review dialog's state against
// a loopback server.
#include "presentation/reader/go_to_page_rules.h"
#include "presentation/reader/read_controller.h"
#include "presentation/reader/review_form.h"
#include "presentation/reader/search_toolbar_state.h"
#include "read_fixture.h"

#include <QSignalSpy>

using namespace read_test;

// Registering Reply as a metatype lets it be a QTest data column and travel through QVariant into
// QFETCH, as the status column of the review rows below does.
Q_DECLARE_METATYPE(Reply)

class TestReadTools : public QObject {
    Q_OBJECT

    TempPreferences prefs; // an empty store of its own
    QTemporaryDir pdfDir;
    // The three-page book written once in initTestCase. "kata" is written twice on page one and
    // once on page three, so the search test expects three matches, with the second one still on
    // page one. "harimau" is written nowhere.
    QString knownPdf;

private slots:
    // Runs once, before every other slot, so every test can open knownPdf without writing it
    // again.
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(pdfDir.isValid());
        knownPdf = pdfDir.filePath(u"known.pdf"_s);
        QVERIFY(writeTestPdf(
            knownPdf, {u"satu kata di baris pertama halaman\nkata lagi di baris kedua halaman"_s,
                       fillerPage(2), u"kata terakhir ada di halaman ketiga"_s}));
    }

    void goToPageFieldKeepsWithinTheBook_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("shown");
        // The full-book rows expect these results. A number past pageCount is cut down to
        // pageCount. "0" is kept as it is. Any text that isn't wholly digits clears the field.
        QTest::newRow("full book: beyond the end") << u"150"_s << 120 << false << u"120"_s;
        QTest::newRow("full book: zero stays") << u"0"_s << 120 << false << u"0"_s;
        QTest::newRow("full book: inside") << u"37"_s << 120 << false << u"37"_s;
        QTest::newRow("full book: last page") << u"120"_s << 120 << false << u"120"_s;
        QTest::newRow("full book: not a number") << u"12a"_s << 120 << false << QString();
        QTest::newRow("empty stays empty") << QString() << 120 << false << QString();
        // The fourth argument of check is 10, the sample limit. A sample cuts the typed number to
        // that limit: 25 becomes 10.
        QTest::newRow("sample: past the limit") << u"25"_s << 300 << true << u"10"_s;
        QTest::newRow("sample: inside") << u"7"_s << 300 << true << u"7"_s;
        QTest::newRow("sample: the limit") << u"10"_s << 10 << true << u"10"_s;
        // When a sample has fewer pages than the limit, these rows expect the page count (8) in
        // the field whatever was typed, letters included. A lone "-" with 300 pages still clears
        // the field.
        QTest::newRow("sample of 8 pages: any digit") << u"3"_s << 8 << true << u"8"_s;
        QTest::newRow("sample of 8 pages: even letters") << u"x"_s << 8 << true << u"8"_s;
        QTest::newRow("sample: not a number") << u"-"_s << 300 << true << QString();
        // With pageCount 0, a full book refuses every number. A sample still falls back to its
        // limit of 10.
        QTest::newRow("page count unknown: refused") << u"500"_s << 0 << false << QString();
        QTest::newRow("page count unknown: even 1") << u"1"_s << 0 << false << QString();
        QTest::newRow("sample, page count unknown") << u"25"_s << 0 << true << u"10"_s;
    }
    void goToPageFieldKeepsWithinTheBook() {
        QFETCH(QString, typed);
        QFETCH(int, pageCount);
        QFETCH(bool, sample);
        QFETCH(QString, shown);
        QCOMPARE(GoToPageRules::check(typed, pageCount, sample, 10), shown);
    }

    void goToPageNeedsAPageNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page"); // 0: none
        QTest::newRow("number") << u"12"_s << 12;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("letters") << u"dua"_s << 0;
    }
    void goToPageNeedsAPageNumber() {
        QFETCH(QString, text);
        QFETCH(int, page);
        // value_or(0) folds pageOf's empty optional into the 0 the column uses for "none".
        QCOMPARE(GoToPageRules::pageOf(text).value_or(0), page);
    }

    // Cari jumps; Enter also calls the page-changed callback first. The field's text stays.
    void goToPageMovesTheViewer() {
        ReadController c;
        QVERIFY(c.viewer()->setSource(knownPdf));
        // 9 is past knownPdf's three pages, so the check shows 3. go(false) then lands on that
        // page, and the controller's page and the viewer's page agree.
        QCOMPARE(c.goToPage()->checkText(u"9"_s), u"3"_s);
        QVERIFY(c.goToPage()->go(false));
        QCOMPARE(c.currentPage(), 3);
        QCOMPARE(c.viewer()->currentPage(), 3);
        c.goToPage()->setText(u"2"_s);
        // go(true) is the Enter path. It moves to page 2 and leaves "2" in the field.
        QVERIFY(c.goToPage()->go(true));
        QCOMPARE(c.currentPage(), 2);
        QCOMPARE(c.goToPage()->text(), u"2"_s);
        c.goToPage()->setText(QString());
        // With an empty field, go reports false and the page stays at 2.
        QVERIFY(!c.goToPage()->go(true));
        QCOMPARE(c.currentPage(), 2);
    }

    void tapZonesTurnPagesOnlyInFullScreen_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<double>("at");
        QTest::addColumn<bool>("fullScreenAfter");
        QTest::addColumn<int>("pageAfter"); // from page 2
        // Outside full screen, a tap anywhere only enters full screen. The page stays at 2.
        QTest::newRow("left enters full screen") << false << 0.1 << true << 2;
        QTest::newRow("right enters full screen") << false << 0.9 << true << 2;
        QTest::newRow("middle enters full screen") << false << 0.5 << true << 2;
        QTest::newRow("left in full screen goes back") << true << 0.2 << true << 1;
        QTest::newRow("right in full screen goes on") << true << 0.8 << true << 3;
        QTest::newRow("middle leaves full screen") << true << 0.3 << false << 2;
        // The boundary rows place 0.25 in the middle zone and 0.75 in the right zone, so the left
        // zone runs below 0.25 and the right zone from 0.75.
        QTest::newRow("edge of left and middle") << true << 0.25 << false << 2;
        QTest::newRow("edge of middle and right") << true << 0.75 << true << 3;
    }
    void tapZonesTurnPagesOnlyInFullScreen() {
        QFETCH(bool, fullScreen);
        QFETCH(double, at);
        QFETCH(bool, fullScreenAfter);
        QFETCH(int, pageAfter);
        ReadController c;
        QVERIFY(c.viewer()->setSource(knownPdf));
        // Starting on page 2 gives both neighbours, so going back lands on 1 and going on lands on
        // 3.
        c.viewer()->jumpToPage(2);
        if (fullScreen)
            c.modes()->toggleFullScreen();
        c.modes()->tapAt(at);
        QCOMPARE(c.modes()->isFullScreen(), fullScreenAfter);
        QCOMPARE(c.currentPage(), pageAfter);
    }

    void searchModeAndItsEvents() {
        ReadController c;
        QVERIFY(c.viewer()->setSource(knownPdf));
        c.viewer()->jumpToPage(2);
        ReaderModes *modes = c.modes();
        modes->startSearch();
        // startSearch enters full screen as well and hides the search button.
        QVERIFY(modes->isSearching() && modes->isFullScreen());
        QVERIFY(!modes->showSearchButton());
        // The middle zone does not leave full screen while searching.
        modes->tapAt(0.5);
        QVERIFY(modes->isFullScreen());

        SearchToolbarState toolbar;
        toolbar.setViewer(c.viewer());
        // Each toolbar event is forwarded to the reader's modes, which set or clear
        // noSearchResult. The spy records the same events for the order check at the end.
        connect(&toolbar, &SearchToolbarState::event, modes, &ReaderModes::onSearchEvent);
        QSignalSpy events(&toolbar, &SearchToolbarState::event);

        toolbar.changeQuery(u"harimau"_s);
        toolbar.submit();
        QVERIFY(toolbar.isSearchRunning());
        // The search runs asynchronously, so the no-result flag is polled. Changing the query to
        // "kata" clears the flag at once.
        QTRY_VERIFY(modes->noSearchResult());
        QVERIFY(!toolbar.showSpinner());
        QVERIFY(!toolbar.hasMatch());
        toolbar.changeQuery(u"kata"_s);
        QVERIFY(!modes->noSearchResult());

        toolbar.submit();
        // The first of the three matches is on page 1. No event is recorded for the submit or for
        // the first match; only next and previous add events.
        QTRY_COMPARE(toolbar.matchText(), u"1 / 3"_s);
        QTRY_VERIFY(!toolbar.showSpinner());
        QCOMPARE(c.currentPage(), 1);
        toolbar.next();
        QCOMPARE(toolbar.matchText(), u"2 / 3"_s);
        toolbar.next();
        QCOMPARE(toolbar.matchText(), u"3 / 3"_s);
        // The third match is on page 3. Going back to 2 / 3 shows page 1 again.
        QCOMPARE(c.currentPage(), 3);
        toolbar.previous();
        QCOMPARE(toolbar.matchText(), u"2 / 3"_s);

        toolbar.clearText();
        QVERIFY(!toolbar.hasMatch());
        // Clearing the text drops the match but stays in search mode.
        QVERIFY(!modes->noSearchResult());
        QVERIFY(modes->isSearching());

        // Leaving search keeps the page of the last match shown.
        toolbar.cancel();
        // Cancelling leaves search and full screen together. It also clears the viewer's search
        // result, while the page of match 2 / 3 (page 1) stays shown.
        QVERIFY(!modes->isSearching() && !modes->isFullScreen() && !modes->noSearchResult());
        QCOMPARE(c.currentPage(), 1);
        QVERIFY(!c.viewer()->searchResult());

        using Event = SearchToolbarState::Event;
        QList<Event> kinds;
        for (const auto &e : events)
            kinds << e.at(0).value<Event>();
        QCOMPARE(kinds,
                 (QList<Event>{Event::QueryChanged, Event::NoResultFound, Event::QueryChanged,
                               Event::NextInstance, Event::NextInstance, Event::PreviousInstance,
                               Event::TextCleared, Event::SearchCancelled}));
    }

    void escapeLeavesSearchThenFullScreen() {
        ReadController c;
        ReaderModes *modes = c.modes();
        modes->startSearch();
        // Each leaveModes call steps out one level: first search together with its full screen,
        // then a plain full screen. It returns false once nothing is left.
        QVERIFY(modes->leaveModes());
        QVERIFY(!modes->isSearching() && !modes->isFullScreen());
        modes->toggleFullScreen();
        QVERIFY(modes->leaveModes());
        QVERIFY(!modes->isFullScreen());
        QVERIFY(!modes->leaveModes());
    }

    void percentagesAreWrittenShortestWithADecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // percentText writes the shortest digits that round-trip the double, keeping at least one
        // decimal. 80 gives "80.0", and 100/3 needs 17 significant digits.
        QTest::newRow("whole") << 80.0 << u"80.0"_s;
        QTest::newRow("half") << 62.5 << u"62.5"_s;
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        QTest::newRow("hundred") << 100.0 << u"100.0"_s;
        QTest::newRow("a third") << 100.0 / 3 << u"33.333333333333336"_s;
        QTest::newRow("small") << 0.1 << u"0.1"_s;
    }
    void percentagesAreWrittenShortestWithADecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ReviewForm::percentText(value), text);
    }

    // The review dialog's two requests against a loopback server.
    void reviewOffersTheFieldAboveEightyPercent_data() {
        QTest::addColumn<Reply>("status");
        QTest::addColumn<bool>("canReview");
        QTest::addColumn<QString>("sentence");
        const QString prefix =
            u"Anda belum dapat memberi resensi, karena Anda belum menyelesaikan buku ini ("_s;
        // Wraps a value as the status reply's persentaseBacaBuku field.
        const auto percent = [](nlohmann::ordered_json v) {
            return result({{"persentaseBacaBuku", v}});
        };
        // Exactly 80 is refused and 80.5 is allowed, so the review field opens only above 80. A
        // missing field and a server error both count as 0.0 in the sentence.
        QTest::newRow("80") << percent(80) << false << prefix + u"80.0%)."_s;
        QTest::newRow("80.5") << percent(80.5) << true << QString();
        QTest::newRow("62.5") << percent(62.5) << false << prefix + u"62.5%)."_s;
        QTest::newRow("absent") << result(nlohmann::ordered_json::object()) << false
                                << prefix + u"0.0%)."_s;
        QTest::newRow("server error")
            << message(500, "Terjadi kesalahan pada server") << false << prefix + u"0.0%)."_s;
    }
    void reviewOffersTheFieldAboveEightyPercent() {
        QFETCH(Reply, status);
        QFETCH(bool, canReview);
        QFETCH(QString, sentence);
        ScriptServer server;
        pointApiAt(server.url());
        // The route argument "asset" b-1 becomes the id in every path. The existing review is
        // answered as null.
        server.on("/buku/b-1", result(bookJson("b-1")));
        server.on("/poin-membaca/cek-status/b-1", status);
        server.on("/poin-membaca/resensi/b-1", result({{"resensi", nullptr}}));
        ReadController reader;
        reader.setRouteArgument(QVariantMap{{u"asset"_s, u"b-1"_s}});
        QCoro::waitFor(reader.getBuku());
        ReviewForm form;
        form.setReview(reader.review());
        // The form reports loading from setReview until loadNow completes.
        QVERIFY(form.isLoading());
        QCoro::waitFor(form.loadNow());
        QVERIFY(!form.isLoading());
        QCOMPARE(form.canReview(), canReview);
        if (!canReview)
            QCOMPARE(form.notYetText(), sentence);
        const auto sent = server.requestsTo("/poin-membaca/cek-status/b-1");
        // The status is asked once, by POST, with the book id in a JSON body.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().json(), (nlohmann::ordered_json{{"bukuId", "b-1"}}));
    }

    // Both requests go out together: the status may answer first; the member's existing review
    // then replaces whatever the field holds at that moment.
    void reviewRequestsRunSideBySide() {
        ScriptServer server;
        pointApiAt(server.url());
        server.on("/buku/b-1", result(bookJson("b-1")));
        server.on("/poin-membaca/cek-status/b-1", result({{"persentaseBacaBuku", 95}}));
        // The 1.5 s delay lets the status answer (95, above 80) arrive while the field still holds
        // the draft.
        server.on("/poin-membaca/resensi/b-1",
                  result({{"resensi", "Bukunya bagus sekali"}}).delayed(1500));
        ReadController reader;
        reader.setRouteArgument(QVariantMap{{u"asset"_s, u"b-1"_s}});
        QCoro::waitFor(reader.getBuku());
        reader.review()->setText(u"draf"_s);
        ReviewForm form;
        form.setReview(reader.review());
        form.load();
        QTRY_VERIFY(!form.isLoading());
        QVERIFY(form.canReview());
        QCOMPARE(reader.review()->text(), u"draf"_s);
        // When the delayed reply arrives, the member's existing review overwrites "draf".
        QTRY_COMPARE(reader.review()->text(), u"Bukunya bagus sekali"_s);

        reader.review()->setText(u"Ulasan baru"_s);
        form.send();
        // The send is the second request to the review path; the first is the load.
        QTRY_COMPARE(server.requestsTo("/poin-membaca/resensi/b-1").size(), 2);
        const auto posted = server.requestsTo("/poin-membaca/resensi/b-1").last();
        QCOMPARE(posted.method, QByteArray("POST"));
        QCOMPARE(posted.json(), (nlohmann::ordered_json{{"resensi", "Ulasan baru"}}));
    }

    void aFailedReviewRequestEmptiesTheField() {
        ScriptServer server;
        pointApiAt(server.url());
        // Without a book the id is empty, so both routes end in a bare slash.
        server.on("/poin-membaca/cek-status/", result({{"persentaseBacaBuku", 10}}));
        server.on("/poin-membaca/resensi/", message(404, "Resensi tidak ditemukan"));
        ReadController reader;
        reader.review()->setText(u"sisa"_s);
        // Without a book the dialog asks about an empty id.
        QCOMPARE(reader.reviewBookId(), QString());
        QCOMPARE(reader.review()->bookId(), QString());
        ReviewForm form;
        form.setReview(reader.review());
        QCoro::waitFor(form.loadNow());
        // The 404 on the review request replaces the leftover "sisa" with an empty field.
        QCOMPARE(reader.review()->text(), QString());
        QCOMPARE(server.requestsTo("/poin-membaca/resensi/").size(), 1);
        QCOMPARE(server.requestsTo("/poin-membaca/cek-status/").size(), 1);
        // The status still answers 10, which the sentence shows as 10.0.
        QCOMPARE(form.notYetText().endsWith(u"(10.0%)."_s), true);
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestReadTools)
#include "tst_read_tools.moc"
