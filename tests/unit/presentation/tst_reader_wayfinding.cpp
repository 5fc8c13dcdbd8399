// Finding one's way in a book: the book's contents, printed page numbers in the counter and in
// go-to-page, back and forward across jumps, and the member's page colouring kept in the
// preferences.
#include "../reader/outlined_pdf.h"
#include "prefs/pref_key.h"
#include "presentation/reader/go_to_page_rules.h"
#include "presentation/reader/read_controller.h"
#include "presentation/reader/reader_modes.h"
#include "read_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace read_test;

namespace {
// Chapters with sections, on a ten-page book numbered i, ii, then 1 to 8.
QList<OutlineEntry> textbookOutline() {
    // The numbers act as zero-based page indices, as the expected contents show: "Kata Pengantar"
    // at 1 becomes page 2, and the appendix at 42 lies past the ten pages.
    return {
        {"Kata Pengantar", 1},
        {"Bab 1 Bilangan", 2, {{"1.1 Bilangan Bulat", 3}, {"1.2 Pecahan", 5}}},
        {"Bab 2 Bangun Datar", 7, {{"2.1 Segitiga", 8}}},
        {"Lampiran (hilang)", 42},
    };
}
} // namespace

// Each test makes its own ReadController on one of two PDFs written once in initTestCase. Only the
// last test uses the preference store.
class TestReaderWayfinding : public QObject {
    Q_OBJECT

    TempPreferences prefs; // an empty store of its own
    // Holds both generated PDFs for the whole run; they are removed when the test object goes.
    QTemporaryDir dir;
    QString textbook; // outline and printed numbers
    QString plainBook;

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(dir.isValid());
        textbook = dir.filePath(u"textbook.pdf"_s);
        // The last argument is a PDF page-label number tree. From index 0 the labels are lowercase
        // roman, and from index 2 they are decimal starting at 1. So pages 1 and 2 read i and ii,
        // and pages 3 to 10 read 1 to 8.
        QVERIFY(writeOutlinedPdf(textbook, 10, textbookOutline(), "0 << /S /r >> 2 << /S /D >>"));
        plainBook = dir.filePath(u"plain.pdf"_s);
        QVERIFY(writeTestPdf(plainBook, {fillerPage(1), fillerPage(2), fillerPage(3)}));
    }

    // The model tester checks the contents against the item-model rules for the whole test. The
    // spy requires exactly one countChanged when a book is loaded.
    void theContentsListTheOutlineInReadingOrder() {
        ReadController c;
        BookContents *contents = c.contents();
        QAbstractItemModelTester tester(contents,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(contents, &BookContents::countChanged);
        QVERIFY(c.viewer()->setSource(textbook));
        QCOMPARE(counted.size(), 1);
        QStringList lines;
        for (int row = 0; row < contents->rowCount(); ++row) {
            const QModelIndex i = contents->index(row);
            // Each row becomes one dash per nesting level, then the title, the one-based page and
            // the printed label. For example, "1.1 Bilangan Bulat" at level 1 on page 4 gives
            // "-1.1 Bilangan Bulat @4 [2]".
            lines << u"%1%2 @%3 [%4]"_s
                         .arg(QString(i.data(BookContents::LevelRole).toInt(), u'-'),
                              i.data(BookContents::TitleRole).toString())
                         .arg(i.data(BookContents::PageRole).toInt())
                         .arg(i.data(BookContents::PageTextRole).toString());
        }
        // The entry whose page is not in the book is left out.
        QCOMPARE(lines, (QStringList{u"Kata Pengantar @2 [ii]"_s, u"Bab 1 Bilangan @3 [1]"_s,
                                     u"-1.1 Bilangan Bulat @4 [2]"_s, u"-1.2 Pecahan @6 [4]"_s,
                                     u"Bab 2 Bangun Datar @8 [6]"_s, u"-2.1 Segitiga @9 [7]"_s}));
    }

    // The marked row is the last entry whose page is at or before the page on screen. Page 5 falls
    // after "1.1" (page 4) and before "1.2" (page 6), so it is row 2. Page 1 comes before the
    // first entry, on page 2, so it is -1.
    void theSectionOnScreenIsMarked_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("current"); // row, -1: none
        QTest::newRow("before the first entry") << 1 << -1;
        QTest::newRow("on the first entry") << 2 << 0;
        QTest::newRow("a chapter's own page") << 3 << 1;
        QTest::newRow("inside a section") << 5 << 2;
        QTest::newRow("a later section") << 7 << 3;
        QTest::newRow("the last page") << 10 << 5;
    }
    // Exactly one row may carry CurrentRole, and it must agree with currentIndex.
    void theSectionOnScreenIsMarked() {
        QFETCH(int, page);
        QFETCH(int, current);
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        c.viewer()->jumpToPage(page);
        QCOMPARE(c.contents()->currentIndex(), current);
        for (int row = 0; row < c.contents()->rowCount(); ++row)
            QCOMPARE(c.contents()->index(row).data(BookContents::CurrentRole).toBool(),
                     row == current);
    }

    // Row 4 is "Bab 2 Bangun Datar" on page 8. Choosing it counts as a jump, so back returns to
    // page 1, where the book opened.
    void choosingAnEntryJumpsAndCloses() {
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        c.contents()->open();
        QVERIFY(c.contents()->isOpen());
        c.contents()->activate(4);
        QCOMPARE(c.currentPage(), 8);
        QVERIFY(!c.contents()->isOpen());
        QVERIFY(c.jumps()->back());
        QCOMPARE(c.currentPage(), 1);
        // A row that is not there does nothing.
        c.contents()->open();
        // Row 99 is out of range: the page stays and the contents stay open.
        c.contents()->activate(99);
        QCOMPARE(c.currentPage(), 1);
        QVERIFY(c.contents()->isOpen());
    }

    // Loading the textbook first proves that the second setSource clears the old entries rather
    // than starting out empty.
    void aBookWithoutOutlineSaysSo() {
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        QVERIFY(c.contents()->count() > 0);
        QVERIFY(c.viewer()->setSource(plainBook));
        QCOMPARE(c.contents()->count(), 0);
        QCOMPARE(c.contents()->currentIndex(), -1);
        QCOMPARE(c.contents()->emptyText(), u"Buku ini tidak memiliki daftar isi."_s);
    }

    // Back and forward go across jumps only; a page turn is not one, and a new jump after going
    // back forgets the way forward.
    void backAndForwardAcrossJumps() {
        // Page trace: the book opens on 1 and two page turns reach 3 without any history.
        // jumpTo(9) records 3. previousPage goes to 8. The go-to-page field records 8 and lands on
        // 5. After that, back goes to 8, then 3, and then nothing.
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        JumpHistory *jumps = c.jumps();
        QVERIFY(!jumps->back());
        c.viewer()->nextPage();
        c.viewer()->nextPage();
        QVERIFY(!jumps->canGoBack());

        jumps->jumpTo(9); // from 3
        c.viewer()->previousPage();
        c.goToPage()->setText(u"5"_s);
        QVERIFY(c.goToPage()->go(true)); // from 8
        QCOMPARE(c.currentPage(), 5);
        // A jump to the page already shown pushes nothing, so the next back still leads to 8.
        jumps->jumpTo(5); // already there: nothing to go back to
        QVERIFY(jumps->back());
        QCOMPARE(c.currentPage(), 8);
        QVERIFY(jumps->back());
        QCOMPARE(c.currentPage(), 3);
        QVERIFY(!jumps->back());
        QVERIFY(jumps->forward());
        QCOMPARE(c.currentPage(), 8);
        // Forward had reached 8. Jumping to 1 from there drops the forward entries but pushes 8.
        jumps->jumpTo(1);
        QVERIFY(!jumps->canGoForward());
        QVERIFY(jumps->back());
        QCOMPARE(c.currentPage(), 8);
        // The controller's page and the viewer's page must stay in step after history moves.
        QCOMPARE(c.viewer()->currentPage(), 8);

        // Another book starts without a past.
        QVERIFY(c.viewer()->setSource(plainBook));
        QVERIFY(!jumps->canGoBack() && !jumps->canGoForward());
    }

    // The hits a search moves through are one jump: left on another page, Alt+Left leads back
    // to the page the search started on; left where it started, there is nothing to go back to.
    void aSearchLeftElsewhereIsOneJump_data() {
        // Starting page 3 is fixed. A search that ends on 3 again, or that shows no hit, leaves no
        // history.
        QTest::addColumn<QList<int>>("hits"); // pages the search shows, in order
        QTest::addColumn<bool>("jumped");
        QTest::newRow("hits on other pages") << QList<int>{4, 7, 9} << true;
        QTest::newRow("back on the starting page") << QList<int>{6, 3} << false;
        QTest::newRow("no hit") << QList<int>{} << false;
    }
    void aSearchLeftElsewhereIsOneJump() {
        QFETCH(QList<int>, hits);
        QFETCH(bool, jumped);
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        c.viewer()->jumpToPage(3);
        c.modes()->startSearch();
        QVERIFY(c.modes()->isSearching());
        for (int page : hits)
            c.viewer()->jumpToPage(page);
        c.modes()->onSearchEvent(SearchToolbarState::Event::SearchCancelled);
        // With no hits the viewer never leaves page 3.
        const int left = hits.isEmpty() ? 3 : hits.last();
        QCOMPARE(c.currentPage(), left);
        QCOMPARE(c.jumps()->canGoBack(), jumped);
        if (!jumped)
            return;
        QVERIFY(c.jumps()->back());
        QCOMPARE(c.currentPage(), 3);
        // The hits in between are not recorded: a single back returns to the start, with nothing
        // before it.
        QVERIFY(!c.jumps()->canGoBack());
        QVERIFY(c.jumps()->forward());
        QCOMPARE(c.currentPage(), left);
    }

    void thePageCounterShowsThePrintedNumber_data() {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        // With labels the counter reads "label (page / total)". Page 2 is ii, and page 10 is
        // printed 8.
        QTest::newRow("roman front matter") << true << 2 << u"ii (2 / 10)"_s;
        QTest::newRow("printed number differs") << true << 10 << u"8 (10 / 10)"_s;
        // A book without labels shows the bare page number.
        QTest::newRow("plain book") << false << 3 << u"3"_s;
    }
    void thePageCounterShowsThePrintedNumber() {
        QFETCH(bool, labelled);
        QFETCH(int, page);
        QFETCH(QString, shown);
        ReadController c;
        QSignalSpy changed(&c, &BookReaderController::pageCounterTextChanged);
        QVERIFY(c.viewer()->setSource(labelled ? textbook : plainBook));
        c.viewer()->jumpToPage(page);
        QCOMPARE(c.pageCounterText(), shown);
        // The spy only needs some change, since both loading and jumping can emit it.
        QVERIFY(!changed.isEmpty());
    }

    void goToPageTakesPrintedNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("kept");
        // The expected page is pageOf's result for the kept text, with 0 when it finds none.
        QTest::addColumn<int>("page"); // 0: none
        QTest::newRow("a printed number") << u"ii"_s << false << u"ii"_s << 2;
        QTest::newRow("any case") << u"II"_s << false << u"II"_s << 2;
        // "x" is kept because it starts "xi" and "xii". It names no page yet, so the page is 0.
        QTest::newRow("on the way to one") << u"x"_s << false << u"x"_s << 0;
        // No label starts with "iv", so the text is cleared.
        QTest::newRow("no such printed number") << u"iv"_s << false << QString() << 0;
        // A plain number means the page itself, 3, not the page whose label is "3", which is 6.
        QTest::newRow("a number is the plain page") << u"3"_s << false << u"3"_s << 3;
        // In this list "xii" is page 13. With sample set the expected text comes back as "10",
        // page 10.
        QTest::newRow("printed number past a sample") << u"xii"_s << true << u"10"_s << 10;
        QTest::newRow("printed number in a sample") << u"i"_s << true << u"i"_s << 1;
    }
    void goToPageTakesPrintedNumbers() {
        QFETCH(QString, typed);
        QFETCH(bool, sample);
        QFETCH(QString, kept);
        QFETCH(int, page);
        // The list has fifteen labels: i, ii, iii, then 1 to 12, except that the 9th and 10th
        // numbers read xi and xii.
        QStringList labels{u"i"_s, u"ii"_s, u"iii"_s};
        for (int n = 1; n <= 12; ++n)
            labels << (n == 9 ? u"xi"_s : n == 10 ? u"xii"_s : QString::number(n));
        const QString checked = GoToPageRules::check(typed, 15, sample, 10, labels);
        QCOMPARE(checked, kept);
        QCOMPARE(GoToPageRules::pageOf(checked, labels).value_or(0), page);
    }

    // The field's check on a real book uses its own labels: i and ii are pages 1 and 2.
    void goToPageFieldJumpsToAPrintedNumber() {
        ReadController c;
        QVERIFY(c.viewer()->setSource(textbook));
        QCOMPARE(c.goToPage()->checkText(u"i"_s), u"i"_s);
        QCOMPARE(c.goToPage()->checkText(u"ii"_s), u"ii"_s);
        QVERIFY(c.goToPage()->go(false));
        QCOMPARE(c.currentPage(), 2);
        // Letters that start no printed number are cleared, as before.
        QCOMPARE(c.goToPage()->checkText(u"q"_s), QString());
        QVERIFY(!c.goToPage()->go(false));
    }

    // The stored text is a JSON map from member id to mode. Anything unreadable, a non-object, a
    // missing member or an unknown value yields Day.
    void theLookIsKeptPerMember_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing stored") << QString() << u"u-1"_s << int(ReadingLook::Day);
        // The stored word "malam" is read as Night for member u-1.
        QTest::newRow("night") << u"{\"u-1\":\"malam\"}"_s << u"u-1"_s << int(ReadingLook::Night);
        QTest::newRow("another member's")
            << u"{\"u-2\":\"sepia\"}"_s << u"u-1"_s << int(ReadingLook::Day);
        QTest::newRow("damaged") << u"{\"u-1\":"_s << u"u-1"_s << int(ReadingLook::Day);
        QTest::newRow("not a map") << u"[\"malam\"]"_s << u"u-1"_s << int(ReadingLook::Day);
        QTest::newRow("unknown mode") << u"{\"u-1\":7}"_s << u"u-1"_s << int(ReadingLook::Day);
    }
    void theLookIsKeptPerMember() {
        QFETCH(QString, stored);
        QFETCH(QString, member);
        QFETCH(int, mode);
        QCOMPARE(int(ReadingLook::modeIn(stored, member)), mode);
    }

    // withMode rewrites only the given member's entry and keeps u-2's sepia. Starting from text
    // that is not JSON ("rusak"), it still produces a map holding the new mode.
    void choosingALookKeepsTheOtherMembers() {
        QString stored =
            ReadingLook::withMode(u"{\"u-2\":\"sepia\"}"_s, u"u-1"_s, ReadingLook::Night);
        QCOMPARE(ReadingLook::modeIn(stored, u"u-1"_s), ReadingLook::Night);
        QCOMPARE(ReadingLook::modeIn(stored, u"u-2"_s), ReadingLook::Sepia);
        stored = ReadingLook::withMode(stored, u"u-1"_s, ReadingLook::Day);
        QCOMPARE(ReadingLook::modeIn(stored, u"u-1"_s), ReadingLook::Day);
        QCOMPARE(ReadingLook::modeIn(stored, u"u-2"_s), ReadingLook::Sepia);
        QCOMPARE(ReadingLook::modeIn(
                     ReadingLook::withMode(u"rusak"_s, u"u-1"_s, ReadingLook::Sepia), u"u-1"_s),
                 ReadingLook::Sepia);
    }

    // What one reader chooses, the next reader of the same member shows, pages included.
    void theLookComesBackInTheNextReader() {
        // The reset empties the store, so the first reader must start in Day.
        prefs.reset();
        {
            ReadController first;
            QCoro::waitFor(first.look()->load(u"u-1"_s));
            QCOMPARE(first.look()->mode(), ReadingLook::Day);
            QVERIFY(QCoro::waitFor(first.look()->choose(ReadingLook::Night)));
            // Choosing a mode also sets the viewer's page tint at once.
            QCOMPARE(first.viewer()->tint(), PageTint::Night);
        }
        ReadController next;
        QCoro::waitFor(next.look()->load(u"u-1"_s));
        QCOMPARE(next.look()->mode(), ReadingLook::Night);
        QCOMPARE(next.viewer()->tint(), PageTint::Night);
        QVERIFY(next.look()->isNight());
        // In night mode the chrome colour is dark, with HSL lightness under 80.
        QVERIFY(next.look()->chrome().lightness() < 80);

        // The menu item again goes back to the day; the key goes round all three.
        next.look()->toggle(ReadingLook::Night);
        QCOMPARE(next.look()->mode(), ReadingLook::Day);
        next.look()->cycle();
        next.look()->cycle();
        QCOMPARE(next.look()->mode(), ReadingLook::Sepia);
        QCOMPARE(next.viewer()->tint(), PageTint::Sepia);
        // The stored value under modeBaca is polled, since it may be written after choose or cycle
        // returns. It must hold Sepia for u-1.
        QTRY_COMPARE(ReadingLook::modeIn(QCoro::waitFor(SharedPreferencesManager::readPref<QString>(
                                                            PrefKey::modeBaca))
                                             .value_or(QString()),
                                         u"u-1"_s),
                     ReadingLook::Sepia);

        // u-9 has no entry in the stored map, so it gets Day even though u-1 chose Sepia.
        ReadController otherMember;
        QCoro::waitFor(otherMember.look()->load(u"u-9"_s));
        QCOMPARE(otherMember.look()->mode(), ReadingLook::Day);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(TestReaderWayfinding)
#include "tst_reader_wayfinding.moc"
