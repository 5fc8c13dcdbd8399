// Finding one's way through a book: the search's hits as a list with their words around them,
// filled as the search streams and choosing a hit, and the page thumbnails rendered on the
// page worker and kept.
#include "app/app_setup.h"
#include "presentation/reader/hit_snippet.h"
#include "presentation/reader/reader_panels.h"
#include "presentation/reader/search_hits.h"
#include "reader/page_cache.h"
#include "reader/pdf_viewer_controller.h"
#include "reader/thumbnail_cache.h"
#include "session/last_queries.h"
#include "test_pdf.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "Garuda" four times: twice on page 1 (once as "GARUDA"), once on page 2, once on page 3;
// "kancil" once, on page 3.
QStringList knownPages() {
    return {u"Garuda terbang tinggi\ndi atas awan. GARUDA melihat"_s,
            u"Cerita tentang Pelangi\nSenja dan garuda\nNusantara"_s,
            u"Sang kancil cerdik sekali di hutan\ngaruda terbang tinggi"_s};
}

QList<int> pagesOf(const SearchHits &hits) {
    QList<int> pages;
    for (int r = 0; r < hits.rowCount(); ++r)
        pages << hits.data(hits.index(r), SearchHits::PageRole).toInt();
    return pages;
}

} // namespace

class TestFindingTools : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString known;
    QString longBook;

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(dir.isValid());
        known = dir.filePath(u"known.pdf"_s);
        QVERIFY(writeTestPdf(known, knownPages()));
        QStringList pages;
        for (int i = 1; i <= 60; ++i)
            pages << fillerPage(i) + u"\nburung garuda"_s;
        longBook = dir.filePath(u"long.pdf"_s);
        QVERIFY(writeTestPdf(longBook, pages));
    }

    void snippetBoldsTheHitAndEscapesThePage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("styled");
        const QString longBefore =
            u"satu dua tiga empat lima enam tujuh delapan sembilan sepuluh "_s;
        QTest::newRow("at the start")
            << u"Garuda terbang tinggi"_s << u"Garuda"_s << u"<b>Garuda</b> terbang tinggi"_s;
        QTest::newRow("at the end")
            << u"terbang tinggi garuda"_s << u"garuda"_s << u"terbang tinggi <b>garuda</b>"_s;
        // Cut at a blank, so no word is halved, and marked where the page goes on.
        QTest::newRow("in the middle of a long page")
            << longBefore + u"garuda "_s + longBefore << u"garuda"_s
            << u"…enam tujuh delapan sembilan sepuluh <b>garuda</b> satu dua tiga empat lima "
               u"enam tujuh…"_s;
        QTest::newRow("markup in the page is text")
            << u"1 < 2 & <i>x</i> garuda"_s << u"garuda"_s
            << u"1 &lt; 2 &amp; &lt;i&gt;x&lt;/i&gt; <b>garuda</b>"_s;
        QTest::newRow("markup in the hit is text")
            << u"lihat <b>tebal</b> di sini"_s << u"<b>tebal</b>"_s
            << u"lihat <b>&lt;b&gt;tebal&lt;/b&gt;</b> di sini"_s;
        QTest::newRow("line breaks become one space")
            << u"Cerita\r\ntentang  Pelangi\nSenja dan"_s << u"Pelangi\nSenja"_s
            << u"Cerita tentang <b>Pelangi Senja</b> dan"_s;
    }
    void snippetBoldsTheHitAndEscapesThePage() {
        QFETCH(QString, text);
        QFETCH(QString, hit);
        QFETCH(QString, styled);
        const int start = int(text.indexOf(hit));
        QVERIFY(start >= 0);
        QCOMPARE(HitSnippet::styled(text, start, int(hit.size())), styled);
        QString plain = styled;
        plain.remove(u"<b>"_s).remove(u"</b>"_s);
        plain.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        QCOMPARE(HitSnippet::plain(text, start, int(hit.size())), plain);
    }

    // A hit that does not fit the page (a text layer that changed) is cut to the page, never
    // read beyond it.
    void snippetOfAHitOutsideThePage() {
        QCOMPARE(HitSnippet::styled(u"kata"_s, 99, 5), u"kata<b></b>"_s);
        QCOMPARE(HitSnippet::styled(u"kata"_s, -3, 2), u"<b>ka</b>ta"_s);
        QCOMPARE(HitSnippet::styled(QString(), 0, 4), u"<b></b>"_s);
    }

    // Rows come as the search streams its hits, in page order, before the search ends.
    void theListFillsAsTheSearchStreams() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        viewer.searchEngine()->waitForIdle(); // the text read ahead is not what is measured
        SearchHits hits(&viewer);
        QAbstractItemModelTester tester(&hits,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<bool> completedAtInsert;
        connect(&hits, &QAbstractItemModel::rowsInserted, this,
                [&] { completedAtInsert << viewer.searchResult()->isSearchCompleted(); });
        PdfTextSearchResult *result = viewer.searchText(u"garuda"_s);
        QCOMPARE(hits.rowCount(), 0);
        QCOMPARE(hits.countText(), u"0 hasil"_s);
        QTRY_VERIFY_WITH_TIMEOUT(result->isSearchCompleted(), 20000);
        QCOMPARE(hits.rowCount(), 60);
        QCOMPARE(hits.countText(), u"60 hasil"_s);
        QVERIFY(!completedAtInsert.isEmpty());
        QCOMPARE(completedAtInsert.first(), false);
        QList<int> expected;
        for (int p = 1; p <= 60; ++p)
            expected << p;
        QCOMPARE(pagesOf(hits), expected);
        QCOMPARE(hits.data(hits.index(59), SearchHits::PageTextRole).toString(), u"Halaman 60"_s);
        QCOMPARE(hits.data(hits.index(59), SearchHits::SnippetRole).toString(),
                 u"…consectetur adipiscing elit burung <b>garuda</b>"_s);
    }

    // The words come from the page as printed (letter case kept), the current hit is marked,
    // and choosing a row shows its hit as "next" would.
    void choosingARowShowsItsHit() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known));
        SearchHits hits(&viewer);
        PdfTextSearchResult *result = viewer.searchText(u"garuda"_s);
        QTRY_VERIFY(result->isSearchCompleted());
        QCOMPARE(pagesOf(hits), (QList<int>{1, 1, 2, 3}));
        QCOMPARE(hits.data(hits.index(0), SearchHits::SnippetRole).toString(),
                 u"<b>Garuda</b> terbang tinggi di atas awan. GARUDA…"_s);
        QCOMPARE(hits.data(hits.index(1), SearchHits::SnippetRole).toString(),
                 u"Garuda terbang tinggi di atas awan. <b>GARUDA</b> melihat"_s);
        QCOMPARE(hits.data(hits.index(1), SearchHits::AccessibleTextRole).toString(),
                 u"Halaman 1: Garuda terbang tinggi di atas awan. GARUDA melihat"_s);
        QCOMPARE(hits.currentRow(), 0);
        QVERIFY(hits.data(hits.index(0), SearchHits::CurrentRole).toBool());

        QSignalSpy changed(&hits, &QAbstractItemModel::dataChanged);
        hits.activate(3);
        QCOMPARE(result->currentInstanceIndex(), 4);
        QCOMPARE(viewer.currentPage(), 3);
        QCOMPARE(hits.currentRow(), 3);
        QVERIFY(!hits.data(hits.index(0), SearchHits::CurrentRole).toBool());
        QVERIFY(hits.data(hits.index(3), SearchHits::CurrentRole).toBool());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(viewer.highlightsFor(3).first().toMap().value(u"current"_s).toBool(), true);

        // After "previous", the member chose the same row again: the hit's page shows again.
        viewer.jumpToPage(1);
        hits.activate(3);
        QCOMPARE(viewer.currentPage(), 3);

        for (int bad : {-1, 4, 1000}) {
            hits.activate(bad);
            QCOMPARE(result->currentInstanceIndex(), 4);
        }
    }

    // A new query starts a new list: the rows of the old one go at once.
    void aNewQueryClearsTheList() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known));
        SearchHits hits(&viewer);
        QAbstractItemModelTester tester(&hits,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        PdfTextSearchResult *first = viewer.searchText(u"garuda"_s);
        QTRY_VERIFY(first->isSearchCompleted());
        QCOMPARE(hits.rowCount(), 4);
        PdfTextSearchResult *second = viewer.searchText(u"kancil"_s);
        QCOMPARE(hits.rowCount(), 0);
        QCOMPARE(hits.currentRow(), -1);
        QTRY_VERIFY(second->isSearchCompleted());
        QCOMPARE(pagesOf(hits), QList<int>{3});
        QCOMPARE(hits.data(hits.index(0), SearchHits::SnippetRole).toString(),
                 u"Sang <b>kancil</b> cerdik sekali di hutan garuda terbang…"_s);

        viewer.clearSearch();
        QCOMPARE(hits.rowCount(), 0);
        QVERIFY(!hits.hasSearch());
        QCOMPARE(hits.countText(), QString());
    }

    // The last query is kept per member and book while the application runs.
    void theLastQueryIsKeptPerBook() {
        LastQueries memory;
        {
            PdfViewerController viewer;
            QVERIFY(viewer.setSource(known));
            SearchHits hits(&viewer);
            hits.setMemory(&memory, u"u-1"_s, u"b-1"_s);
            QCOMPARE(hits.lastQuery(), QString());
            viewer.searchText(u"  "_s);
            QCOMPARE(hits.lastQuery(), QString());
            viewer.searchText(u"kancil"_s);
            QCOMPARE(hits.lastQuery(), u"kancil"_s);
        }
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known));
        SearchHits again(&viewer);
        again.setMemory(&memory, u"u-1"_s, u"b-1"_s);
        QCOMPARE(again.lastQuery(), u"kancil"_s);
        SearchHits otherBook(&viewer);
        otherBook.setMemory(&memory, u"u-1"_s, u"b-2"_s);
        QCOMPARE(otherBook.lastQuery(), QString());
        SearchHits otherMember(&viewer);
        otherMember.setMemory(&memory, u"u-2"_s, u"b-1"_s);
        QCOMPARE(otherMember.lastQuery(), QString());
    }

    // Only the pages asked for are rendered, and a page asked again comes from the cache.
    void thumbnailsRenderOnlyWhatIsAskedAndOnce() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        ThumbnailCache *thumbs = viewer.thumbnails();
        QSignalSpy rendered(viewer.pageCache(), &PageCache::lowPriorityReady);
        const QSize size(60, 85);
        thumbs->request(2, size);
        thumbs->request(5, size);
        thumbs->request(2, size); // on its way: not asked twice
        QTRY_COMPARE(rendered.size(), 2);
        QCOMPARE(rendered.at(0).at(0).toInt(), 2);
        QCOMPARE(rendered.at(1).at(0).toInt(), 5);
        QCOMPARE(thumbs->image(2, size).size(), size);
        QCOMPARE(thumbs->image(5, size).size(), size);
        // The reading view's own cache is left alone.
        QCOMPARE(viewer.pageCache()->image(2, size), QImage());

        thumbs->request(2, size);
        thumbs->request(7, size);
        QTRY_COMPARE(rendered.size(), 3);
        QCOMPARE(rendered.at(2).at(0).toInt(), 7);
        QVERIFY(!thumbs->image(2, size).isNull());

        // Pages outside the book and empty sizes ask for nothing.
        thumbs->request(-1, size);
        thumbs->request(60, size);
        thumbs->request(8, QSize());
        thumbs->request(9, size);
        QTRY_COMPARE(rendered.size(), 4);
        QCOMPARE(rendered.at(3).at(0).toInt(), 9);
    }

    // A switch of the page colours draws the thumbnails again, in the new colours.
    void thumbnailsFollowThePageColours() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        ThumbnailCache *thumbs = viewer.thumbnails();
        const QSize size(60, 85);
        thumbs->request(0, size);
        QTRY_VERIFY_WITH_TIMEOUT(!thumbs->image(0, size).isNull(), 20000);
        const QImage day = thumbs->image(0, size);
        QSignalSpy cleared(thumbs, &ThumbnailCache::cleared);
        viewer.setTint(PageTint::Night);
        QCOMPARE(cleared.size(), 1);
        QVERIFY(thumbs->image(0, size).isNull());
        thumbs->request(0, size);
        QTRY_VERIFY_WITH_TIMEOUT(!thumbs->image(0, size).isNull(), 20000);
        QVERIFY(thumbs->image(0, size) != day);
    }

    // Many pages kept stay within the bound, the newest kept.
    void thumbnailCacheIsBounded() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        ThumbnailCache *thumbs = viewer.thumbnails();
        // Large enough that the byte bound is reached before the count bound.
        const QSize size(600, 850);
        for (int p = 0; p < 20; ++p)
            thumbs->request(p, size);
        QTRY_VERIFY_WITH_TIMEOUT(!thumbs->image(19, size).isNull(), 20000);
        QVERIFY(thumbs->cachedBytes() <= ThumbnailCache::kMaxBytes);
        QVERIFY(thumbs->cachedImages() < 20);
        QVERIFY(thumbs->image(0, size).isNull());
    }

    // The page on screen is rendered before thumbnails still waiting.
    void thePageOnScreenGoesBeforeThumbnails() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        ThumbnailCache *thumbs = viewer.thumbnails();
        QList<QString> order;
        connect(viewer.pageCache(), &PageCache::lowPriorityReady, this,
                [&](int page) { order << u"t"_s + QString::number(page); });
        connect(viewer.pageCache(), &PageCache::pageReady, this,
                [&](int page) { order << u"p"_s + QString::number(page); });
        for (int p = 0; p < 30; ++p)
            thumbs->request(p, QSize(60, 85));
        viewer.jumpToPage(40); // nothing to render until the view has a size
        viewer.setViewport(400, 600, 1.0);
        QTRY_VERIFY(order.contains(u"p39"_s));
        // The worker starts on the thumbnails while the page is still being asked for, so a few
        // may come first on a busy machine; taken in turn, the page would come after all 30.
        QVERIFY2(order.indexOf(u"p39"_s) < 15, qPrintable(order.join(u' ')));
        QTRY_COMPARE(order.filter(u"t"_s).size(), 30);
    }

    // A thumbnail chosen shows its page; a new book forgets the old thumbnails.
    void aThumbnailShowsItsPage() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(longBook));
        ReaderPanels panels(&viewer);
        panels.openThumbnails();
        QVERIFY(panels.thumbnailsOpen());
        panels.showPage(17);
        QCOMPARE(viewer.currentPage(), 17);
        QVERIFY(panels.thumbnailsOpen());
        panels.showPage(999);
        QCOMPARE(viewer.currentPage(), 60);

        const QSize size(60, 85);
        viewer.thumbnails()->request(1, size);
        QTRY_VERIFY(!viewer.thumbnails()->image(1, size).isNull());
        QVERIFY(viewer.setSource(known));
        QCOMPARE(viewer.thumbnails()->cachedImages(), 0);
    }
};

QTEST_MAIN(TestFindingTools)
#include "tst_finding_tools.moc"
