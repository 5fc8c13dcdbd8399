// Page colouring for night and sepia reading, from the pixel to the page cache, and the book's
// printed page numbers as the viewer reads them.
#include "app/app_setup.h"
#include "outlined_pdf.h"
#include "reader/page_cache.h"
#include "reader/page_tint.h"
#include "reader/pdf_viewer_controller.h"
#include "test_pdf.h"

#include <QColor>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize kSize(150, 212);

int lightness(QRgb c) {
    return QColor::fromRgb(c).lightness();
}
} // namespace

class TestPageTint : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString textPdf;
    QString labelledPdf;

    // Asks for page 1 and waits until its image in the cache's current colouring is there.
    // Null when it does not come.
    static QImage rendered(PageCache &cache) {
        cache.request(0, kSize);
        (void)QTest::qWaitFor([&] { return !cache.image(0, kSize).isNull(); }, 20000);
        return cache.image(0, kSize);
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(dir.isValid());
        textPdf = dir.filePath(u"text.pdf"_s);
        QVERIFY(writeTestPdf(textPdf, {u"huruf hitam di atas kertas putih"_s, fillerPage(2)}));
        labelledPdf = dir.filePath(u"labelled.pdf"_s);
        QVERIFY(writeOutlinedPdf(labelledPdf, 6, {}, "0 << /S /r >> 2 << /S /D >>"));
    }

    void nightTurnsLightnessOverAndKeepsHue_data() {
        QTest::addColumn<QRgb>("in");
        QTest::addColumn<int>("lighter"); // 1 lighter, -1 darker, 0 about the same
        QTest::addColumn<int>("hue");     // -1: grey, no hue
        QTest::newRow("white paper goes dark") << qRgb(255, 255, 255) << -1 << -1;
        QTest::newRow("black text goes light") << qRgb(0, 0, 0) << 1 << -1;
        QTest::newRow("light yellow goes dark") << qRgb(250, 240, 150) << -1 << 55;
        QTest::newRow("saturated red stays red") << qRgb(230, 20, 20) << 0 << 0;
        QTest::newRow("pale pink goes dark red") << qRgb(250, 190, 190) << -1 << 0;
        QTest::newRow("dark blue goes light blue") << qRgb(10, 20, 120) << 1 << 235;
        QTest::newRow("dark green goes light green") << qRgb(10, 90, 30) << 1 << 133;
    }
    void nightTurnsLightnessOverAndKeepsHue() {
        QFETCH(QRgb, in);
        QFETCH(int, lighter);
        QFETCH(int, hue);
        const QRgb out = PageTinting::tintPixel(in, PageTint::Night);
        const int change = lightness(out) - lightness(in);
        QCOMPARE(std::abs(change) <= 30 ? 0 : change > 0 ? 1 : -1, lighter);
        const QColor before = QColor::fromRgb(in);
        const QColor after = QColor::fromRgb(out);
        if (hue < 0) {
            QCOMPARE(after.hslHue(), -1);
        } else {
            // The hue is kept (a plain inversion would move it by 180 degrees).
            QVERIFY(std::abs(before.hslHue() - hue) <= 6);
            const int moved = std::abs(after.hslHue() - before.hslHue());
            QVERIFY2(std::min(moved, 360 - moved) <= 6,
                     qPrintable(u"hue %1 -> %2"_s.arg(before.hslHue()).arg(after.hslHue())));
        }
    }

    void nightAvoidsPureBlackAndWhite() {
        QVERIFY(lightness(PageTinting::tintPixel(qRgb(255, 255, 255), PageTint::Night)) > 0);
        QVERIFY(lightness(PageTinting::tintPixel(qRgb(0, 0, 0), PageTint::Night)) < 255);
    }

    void sepiaIsWarmPaper_data() {
        QTest::addColumn<QRgb>("in");
        QTest::newRow("white") << qRgb(255, 255, 255);
        QTest::newRow("light grey") << qRgb(200, 200, 200);
    }
    void sepiaIsWarmPaper() {
        QFETCH(QRgb, in);
        const QRgb out = PageTinting::tintPixel(in, PageTint::Sepia);
        QVERIFY(qRed(out) > qGreen(out) && qGreen(out) > qBlue(out));
        QVERIFY(lightness(out) > lightness(in) - 40);
        QCOMPARE(PageTinting::tintPixel(qRgb(0, 0, 0), PageTint::Sepia), qRgb(0, 0, 0));
    }

    // A page comes from the renderer on a transparent ground: the coloured page is opaque, its
    // ground the coloured paper.
    void tintingLaysThePageOnPaper() {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setPixel(1, 1, qRgb(12, 200, 99));
        QCOMPARE(PageTinting::tinted(image, PageTint::Day), image);
        for (PageTint tint : {PageTint::Night, PageTint::Sepia}) {
            const QImage out = PageTinting::tinted(image, tint);
            QVERIFY(!out.hasAlphaChannel());
            QCOMPARE(out.pixel(1, 1), PageTinting::tintPixel(qRgb(12, 200, 99), tint));
            QCOMPARE(out.pixel(3, 3), PageTinting::tintPixel(qRgb(255, 255, 255), tint));
        }
    }

    // The page comes out of the cache in the colouring asked for, and a switch never shows the
    // image of the previous colouring, even one whose render was on its way.
    void theCacheServesOnlyTheCurrentColouring() {
        PageCache cache;
        cache.setDocument(textPdf, 2);
        const QImage day = rendered(cache);
        QVERIFY(!day.isNull());
        // As rendered: no paper under the page (the view shows its own).
        QCOMPARE(qAlpha(day.pixel(2, 2)), 0);

        cache.setTint(PageTint::Night);
        QVERIFY(cache.image(0, kSize).isNull());
        QVERIFY(cache.anyImage(0).isNull());
        const QImage night = rendered(cache);
        QVERIFY(!night.isNull());
        QVERIFY(lightness(night.pixel(2, 2)) < 60);

        // A day render asked for and then replaced by sepia before it could arrive.
        cache.setTint(PageTint::Day);
        cache.request(0, kSize);
        cache.setTint(PageTint::Sepia);
        const QImage sepia = rendered(cache);
        QVERIFY(!sepia.isNull());
        const QRgb corner = sepia.pixel(2, 2);
        QVERIFY2(qRed(corner) > qBlue(corner) + 20, qPrintable(QColor::fromRgb(corner).name()));
        QCOMPARE(cache.cachedPages(), 1);
    }

    void theViewerReadsPrintedPageNumbers() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(labelledPdf));
        QCOMPARE(viewer.pageLabels(),
                 (QStringList{u"i"_s, u"ii"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(viewer.pageLabel(2), u"ii"_s);
        QCOMPARE(viewer.pageLabel(7), QString());
        // A book numbered plainly has no printed numbers worth showing.
        QVERIFY(viewer.setSource(textPdf));
        QVERIFY(viewer.pageLabels().isEmpty());
        QCOMPARE(viewer.pageLabel(1), QString());
    }
};

QTEST_MAIN(TestPageTint)
#include "tst_page_tint.moc"
