// How the reader lays pages out: the page a scrolled view counts as on screen, pages fitted
// whole or to the width, the zoom's bounds, zooming around the pointer, and the pages rendered
// ahead in the direction the member reads.
#include "../reader/test_pdf.h"
#include "app/app_setup.h"
#include "presentation/reader/reader_view.h"
#include "reader/pdf_viewer_controller.h"

#include <QTemporaryDir>
#include <QtTest>

using Spans = QList<ReaderView::Span>;
Q_DECLARE_METATYPE(Spans)

class TestReaderLayout : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString book; // 40 A5 pages

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(dir.isValid());
        book = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(writeTestPdf(book, fillerPages(40)));
    }

    void thePageCoveringMostOfTheViewIsOnScreen_data() {
        QTest::addColumn<Spans>("spans");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<int>("page");
        // Pages 1000 high with a gap of 10; the view is 800 high.
        const Spans pages{{1, 0, 1000}, {2, 1010, 1000}, {3, 2020, 1000}};
        QTest::newRow("the first page at the top") << pages << 0.0 << 1;
        QTest::newRow("more of the first") << pages << 500.0 << 1;
        QTest::newRow("more of the second") << pages << 700.0 << 2;
        QTest::newRow("inside one page") << pages << 1100.0 << 2;
        QTest::newRow("the last page") << pages << 2300.0 << 3;
        // Short pages, four in view: the one wholly in view beats the cut ones.
        const Spans small{{7, 0, 300}, {8, 310, 300}, {9, 620, 300}, {10, 930, 300}};
        QTest::newRow("small pages") << small << 200.0 << 8;
        QTest::newRow("an even split goes to the upper page")
            << Spans{{1, 0, 400}, {2, 400, 400}} << 0.0 << 1;
        QTest::newRow("only the gap in view") << Spans{{1, 0, 100}, {2, 1000, 100}} << 150.0 << 0;
        QTest::newRow("no page") << Spans{} << 0.0 << 0;
    }
    void thePageCoveringMostOfTheViewIsOnScreen() {
        QFETCH(Spans, spans);
        QFETCH(qreal, top);
        QFETCH(int, page);
        QCOMPARE(ReaderView::mostVisible(spans, top, 800), page);
        // The same through the form the view hands over.
        QVariantList maps;
        for (const ReaderView::Span &s : spans)
            maps << QVariantMap{{QStringLiteral("page"), s.page},
                                {QStringLiteral("top"), s.top},
                                {QStringLiteral("height"), s.height}};
        QCOMPARE(ReaderView::mostVisiblePage(maps, top, 800), page);
    }

    // A page zoomed around the pointer keeps the point under the pointer where it was, unless
    // that would leave a gap at an edge; a page no larger than the view is centred.
    void zoomingKeepsThePointUnderThePointer_data() {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("pointer");
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<qreal>("newSize");
        QTest::addColumn<qreal>("placed");
        // View 1000; the page point under the pointer is at pointer - offset before the zoom.
        QTest::newRow("in from the fit, pointer at 600")
            << 0.0 << 600.0 << 1.25 << 1250.0 << -150.0;
        QTest::newRow("in again, panned") << -150.0 << 600.0 << 1.25 << 1562.5 << -337.5;
        QTest::newRow("out, still larger") << -337.5 << 600.0 << 0.8 << 1250.0 << -150.0;
        QTest::newRow("no gap at the start") << -10.0 << 900.0 << 0.8 << 1200.0 << 0.0;
        QTest::newRow("no gap at the end") << -500.0 << 100.0 << 0.8 << 1200.0 << -200.0;
        QTest::newRow("smaller than the view is centred")
            << -100.0 << 300.0 << 0.5 << 600.0 << 200.0;
    }
    void zoomingKeepsThePointUnderThePointer() {
        QFETCH(qreal, offset);
        QFETCH(qreal, pointer);
        QFETCH(qreal, factor);
        QFETCH(qreal, newSize);
        QFETCH(qreal, placed);
        QCOMPARE(ReaderView::placeAround(offset, pointer, factor, newSize, 1000), placed);
    }

    // Whole pages fit the view; fitted to the width they fill it across and run below it.
    // The zoom scales either, from half the fit to four times it, and pages are rendered at the
    // screen's pixel density.
    void pagesFitTheViewOrItsWidth_data() {
        QTest::addColumn<bool>("fitWidth");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<qreal>("width"); // of the view, which is 1000 x 500
        QTest::newRow("whole page") << false << 1.0 << -1.0;
        QTest::newRow("whole page, half") << false << 0.5 << -0.5;
        QTest::newRow("width") << true << 1.0 << 1000.0;
        QTest::newRow("width, half") << true << 0.5 << 500.0;
        QTest::newRow("width, below half") << true << 0.2 << 500.0;
        QTest::newRow("width, twice") << true << 2.0 << 2000.0;
        QTest::newRow("width, past the most") << true << 9.0 << 4000.0;
    }
    void pagesFitTheViewOrItsWidth() {
        QFETCH(bool, fitWidth);
        QFETCH(qreal, zoom);
        QFETCH(qreal, width);
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(book));
        viewer.setViewport(1000, 500, 2.0);
        viewer.setFitWidth(fitWidth);
        viewer.setZoom(zoom);
        const QSizeF points = viewer.pagePointSize(1);
        const QSizeF size = viewer.displaySizeFor(1);
        // A whole page is as high as the view (A5 is upright), times the zoom.
        const qreal expected = width > 0 ? width : -width * 500 * points.width() / points.height();
        QVERIFY2(qAbs(size.width() - expected) < 0.01,
                 qPrintable(QStringLiteral("%1 != %2").arg(size.width()).arg(expected)));
        QVERIFY(qAbs(size.width() / size.height() - points.width() / points.height()) < 0.001);
        QCOMPARE(viewer.pixelSizeFor(1),
                 QSize(qRound(size.width() * 2), qRound(size.height() * 2)));
        QVERIFY(viewer.zoom() >= 0.5 && viewer.zoom() <= 4.0);
    }

    // Read backwards, the pages before the one on screen are rendered ahead, not those after.
    void thePagesAheadFollowTheDirectionOfReading() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(book));
        viewer.setViewport(300, 400, 2.0);
        PageCache *cache = viewer.pageCache();
        viewer.jumpToPage(30);
        QTRY_VERIFY(!cache->image(30, viewer.pixelSizeFor(31)).isNull());
        QTRY_VERIFY(!cache->image(31, viewer.pixelSizeFor(32)).isNull());
        viewer.jumpToPage(20);
        // Pages 19 and 18, two back.
        QTRY_VERIFY(!cache->image(18, viewer.pixelSizeFor(19)).isNull());
        QTRY_VERIFY(!cache->image(17, viewer.pixelSizeFor(18)).isNull());
        // Fitted to the width, the sizes ahead are the new ones.
        viewer.setFitWidth(true);
        viewer.previousPage();
        QTRY_VERIFY(!cache->image(17, viewer.pixelSizeFor(18)).isNull());
        QTRY_VERIFY(!cache->image(16, viewer.pixelSizeFor(17)).isNull());
        QCOMPARE(viewer.pixelSizeFor(17).width(), 600);
    }
};

QTEST_MAIN(TestReaderLayout)
#include "tst_reader_layout.moc"
