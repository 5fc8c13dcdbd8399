// The reader against the reference service, through the real window: borrow (through the data
// functions, as the book screen would), read to page 9, star pages, search a word, close and
// reopen at the furthest page, then review a short book read almost to the end.
#include "api/poin_membaca/poin_membaca_data.h"
#include "api/transaksi/transaksi_data.h"
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/reader/read_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::intAt;
using svctest::json;
using svctest::qs;
using svctest::textAt;

namespace {

QString textOf(QQuickItem *item) {
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestReaderE2E : public QObject {
    Q_OBJECT

    AppHarness app;
    svctest::Service::Session session;
    json entries;

    // A visible catalogue entry ready to borrow whose book has pages in [minPages, maxPages].
    json pick(int minPages, int maxPages) const {
        for (const auto &e : entries) {
            if (!e.is_object())
                continue;
            const json book = e.value("buku", json());
            const qint64 pages = intAt(book, "jumlahHalaman");
            if (e.value("isVisible", json()) == true && intAt(e, "jumlahSiapPinjam") > 0 &&
                !textAt(e, "id").isEmpty() && !textAt(book, "id").isEmpty() && pages >= minPages &&
                pages <= maxPages)
                return e;
        }
        return {};
    }
    bool borrow(const json &entry) const {
        return QCoro::waitFor(api::transaksi::pinjamCreateOne(textAt(entry, "id")))
            .data.has_value();
    }
    void openReader(const QString &bukuId) {
        Navigator::instance()->clearAndOpen(
            u"/read"_s, QVariantMap{{u"asset"_s, bukuId}, {u"type"_s, u"read"_s}});
    }
    ReadController *reader() const { return Registry::instance()->find<ReadController>(); }
    // Borrows a book of 12 to 120 pages (unless it is borrowed already) and opens it in the
    // reader; its catalogue entry, or null when there is none or it did not open.
    json openShortBook() {
        const json entry = pick(12, 120);
        if (entry.is_null())
            return {};
        borrow(entry);
        openReader(textAt(entry["buku"], "id"));
        if (!QTest::qWaitFor([this] { return reader() && reader()->hasPdf(); }, 30000))
            return {};
        return entry;
    }
    json readingStatus(const std::string &bukuId) {
        return app.service()
            .post("/poin-membaca/cek-status/" + bukuId, json{{"bukuId", bukuId}}, session.access)
            .result();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(app.window(), k, m); }
    // Opens the search, looks for `word` and waits for its first hit.
    bool searchFor(const QString &word) {
        key(Qt::Key_F, Qt::ControlModifier);
        if (!QTest::qWaitFor([this] { return app.isShown(u"searchQueryField"_s); }) ||
            !app.type(u"searchQueryField"_s, word))
            return false;
        key(Qt::Key_Return);
        return QTest::qWaitFor(
            [this] { return textOf(app.find(u"searchMatchText"_s)).startsWith(u"1 / "_s); }, 20000);
    }
    // One notch of the mouse wheel over the middle of the page (down: negative).
    void wheel(int notches, Qt::KeyboardModifiers m = {}) {
        QQuickItem *view = app.find(u"pdfView"_s);
        QVERIFY(view);
        const QPointF at = view->mapToScene({view->width() / 2, view->height() / 2});
        QWheelEvent event(at, app.window()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          m, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(app.window(), &event);
    }

    // Clicks the menu button and waits until the menu has opened and been drawn: until then its
    // items are not in place, and a click meant for one lands on the page beneath.
    bool openReadMenu() {
        if (!app.click(u"readMenuButton"_s))
            return false;
        if (!QTest::qWaitFor([&] { return app.isShown(u"menuGoToPage"_s); }, 5000))
            return false;
        const auto *menu = app.find(u"menuGoToPage"_s)->property("menu").value<QObject *>();
        if (!menu || !QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000))
            return false;
        // Its items take their places when the window next draws.
        bool drawn = false;
        const auto connection = QObject::connect(app.window(), &QQuickWindow::frameSwapped,
                                                 app.window(), [&] { drawn = true; });
        app.window()->update();
        const bool ok = QTest::qWaitFor([&] { return drawn; }, 5000);
        QObject::disconnect(connection);
        return ok;
    }

    // For a visual review (TORAVI_SHOT_DIR): the reader at three widths, once its page is drawn.
    void shoot(const QString &name) {
        app.shoot(u"reader-"_s + name, u"readerScreen"_s, [this] {
            ReadController *c = reader();
            if (!c)
                return true;
            PdfViewerController *v = c->viewer();
            return !v->pageCache()
                        ->image(v->currentPage() - 1, v->pixelSizeFor(v->currentPage()))
                        .isNull();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        // The start-up sign-in check, made before anyone signed in, ends on the sign-in screen;
        // a route opened before it ends would be replaced by it.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentName(), Routes::authLibrary, 15000);
        auto s = app.storeSignIn("siswa");
        QVERIFY2(s, qPrintable(app.error()));
        session = *s;
        entries = app.service().allEntries(session.libraryId, session.access);
        QVERIFY(!entries.empty());
    }

    void readStarSearchAndComeBack() {
        const json entry = pick(12, 120);
        QVERIFY(!entry.is_null());
        QVERIFY(borrow(entry));
        const QString bukuId = textAt(entry["buku"], "id");
        openReader(bukuId);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        QCOMPARE(textOf(app.find(u"readTitle"_s)), textAt(entry["buku"], "judul"));
        shoot(u"page"_s);

        // More than four seconds on the first page: reported when it is left.
        ReadController *c = reader();
        QVERIFY(c);
        QTRY_VERIFY_WITH_TIMEOUT(c->clock()->pageElapsedMs() >= 5000, 15000);
        for (int i = 0; i < 8; ++i)
            key(Qt::Key_Right);
        QCOMPARE(textOf(app.find(u"currentPageText"_s)), u"9"_s);
        const auto secondsOnPageOne = [&] {
            const json status = readingStatus(bukuId.toStdString());
            const json detail = status.is_object() ? status.value("detail", json()) : json();
            if (detail.is_array())
                for (const auto &d : detail)
                    if (intAt(d, "halaman") == 1)
                        return intAt(d, "totalDurasi");
            return qint64(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(secondsOnPageOne() >= 5, 10000);

        // The furthest page reaches the local row two seconds later.
        const auto storedPage = [&] {
            const auto row = getOneBukuSQLite(bukuId, qs(session.userId));
            return row && row.value() ? int(row.value()->lastPageSeen) : 0;
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedPage(), 9, 10000);
        const auto row = getOneBukuSQLite(bukuId, qs(session.userId)).value();
        QCOMPARE(row->status, u"Belum Selesai"_s);
        QVERIFY(QFile::exists(row->assetBukuPath.value_or(QString())));

        // Stars on pages 9 and 3.
        QVERIFY(app.click(u"starButton"_s));
        QTRY_COMPARE(c->stars()->pages(), (QList<int>{9}));
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Left);
        QCOMPARE(textOf(app.find(u"currentPageText"_s)), u"3"_s);
        QVERIFY(app.waitForFrame());
        QVERIFY(app.click(u"starButton"_s));
        QTRY_COMPARE(c->stars()->pages(), (QList<int>{3, 9}));

        // Search a word of the second page.
        QPdfDocument doc;
        QCOMPARE(doc.load(row->assetBukuPath.value()), QPdfDocument::Error::None);
        const QStringList words =
            doc.getAllText(1).text().split(QRegularExpression(u"[^A-Za-z]+"_s), Qt::SkipEmptyParts);
        QString word;
        for (const QString &w : words)
            if (w.size() >= 7) {
                word = w.toLower();
                break;
            }
        QVERIFY(!word.isEmpty());
        QVERIFY(searchFor(word));
        QVERIFY(app.isShown(u"currentMatch"_s));
        shoot(u"search"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!app.isShown(u"searchToolbar"_s));
        QVERIFY(app.isShown(u"readHeader"_s));

        // Leave the reader and come back: "Terakhir Dibaca" opens page 9; the stars are there.
        Navigator::instance()->clearAndOpen(u"/profile"_s);
        QTRY_VERIFY(!app.isShown(u"readerScreen"_s));
        openReader(bukuId);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        const QString reopenedAt = textOf(app.find(u"currentPageText"_s));
        QVERIFY(openReadMenu());
        QVERIFY(app.click(u"menuLastRead"_s));
        QTRY_COMPARE(textOf(app.find(u"currentPageText"_s)), u"9"_s);
        // The jump can be undone and done again; the arrow alone still turns the page.
        if (reopenedAt != u"9"_s) {
            key(Qt::Key_Left, Qt::AltModifier);
            QTRY_COMPARE(textOf(app.find(u"currentPageText"_s)), reopenedAt);
            key(Qt::Key_Right, Qt::AltModifier);
            QTRY_COMPARE(textOf(app.find(u"currentPageText"_s)), u"9"_s);
        }
        QVERIFY(app.click(u"starredPagesButton"_s));
        QTRY_VERIFY(app.isShown(u"starredPage3"_s));
        QVERIFY(app.isShown(u"starredPage9"_s));
        key(Qt::Key_Escape);
        if (AppHarness::shooting()) {
            QTRY_VERIFY(!app.isShown(u"starredPage9"_s));
            key(Qt::Key_F11);
            shoot(u"fullscreen"_s);
            key(Qt::Key_Escape);
            key(Qt::Key_G, Qt::ControlModifier);
            QTRY_VERIFY(app.isShown(u"goToPageField"_s));
            shoot(u"gotopage"_s);
            key(Qt::Key_Escape);
        }
    }

    // Night reading from the menu: dark pages and bars; the contents panel opens from the menu
    // and closes with Escape; Ctrl+M goes on to sepia and back to the day.
    void nightModeAndTheContents() {
        // The book of the first test when it ran before: borrowed already, then. It may open
        // where the first test left it.
        const json entry = openShortBook();
        QVERIFY(!entry.is_null());
        ReadController *c = reader();
        QTRY_VERIFY(app.isShown(u"pdfPage"_s + QString::number(c->currentPage())));
        QVERIFY(openReadMenu());
        QVERIFY(app.click(u"menuNightMode"_s));
        QTRY_VERIFY(c->look()->isNight());
        PdfViewerController *v = c->viewer();
        const auto pageImage = [v] {
            return v->pageCache()->image(v->currentPage() - 1, v->pixelSizeFor(v->currentPage()));
        };
        QTRY_VERIFY_WITH_TIMEOUT(!pageImage().isNull(), 20000);
        QVERIFY(QColor::fromRgb(pageImage().pixel(3, 3)).lightness() < 60);
        QVERIFY(app.find(u"readAppBar"_s)->property("color").value<QColor>().lightness() < 80);
        shoot(u"night"_s);

        QVERIFY(openReadMenu());
        shoot(u"menu"_s);
        QVERIFY(app.click(u"menuContents"_s));
        QTRY_VERIFY(c->contents()->isOpen());
        const QString shown =
            c->contents()->count() == 0 ? u"contentsEmptyText"_s : u"contentsList"_s;
        QTRY_VERIFY(app.isShown(shown));
        shoot(u"contents"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!c->contents()->isOpen());
        QTRY_VERIFY(!app.isShown(shown));
        QVERIFY(app.isShown(u"readerScreen"_s));

        key(Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(c->look()->isSepia());
        shoot(u"sepia"_s);
        key(Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(c->look()->isDay());
    }

    // "Gulir Terus": the wheel scrolls through the pages, and the page counter and the reading
    // reports follow the page covering most of the view; a turn scrolls to the next page.
    // "Lebar Layar": the page fills the width, the turn keys scroll it down and then turn to the
    // next page's top. The layout stays with the book.
    void layoutsScrollAndTurn() {
        const json entry = openShortBook();
        QVERIFY(!entry.is_null());
        ReadController *c = reader();
        key(Qt::Key_Home);
        QTRY_VERIFY(app.isShown(u"pdfPage1"_s));
        QSignalSpy reports(c->clock(), &PageClock::reportSent);

        QVERIFY(openReadMenu());
        QVERIFY(app.find(u"menuSinglePage"_s)->property("checked").toBool());
        QVERIFY(app.click(u"menuContinuous"_s));
        QTRY_VERIFY(c->view()->isContinuous());
        QTRY_VERIFY(app.isShown(u"pdfScroll"_s));
        QQuickItem *scroll = app.find(u"pdfScroll"_s);
        QTRY_VERIFY(app.isShown(u"pdfPage2"_s) || app.isShown(u"pdfPage1"_s));
        QVERIFY(app.waitForFrame());
        shoot(u"continuous"_s);

        // A stay long enough to be reported, then a little scroll: still the first page.
        QTRY_VERIFY_WITH_TIMEOUT(c->clock()->pageElapsedMs() >= 5000, 15000);
        wheel(-1);
        QTRY_VERIFY(scroll->property("contentY").toReal() > 0);
        QCOMPARE(c->currentPage(), 1);
        QVERIFY(reports.isEmpty());
        // On until the second page covers most of the view.
        for (int i = 0; i < 40 && c->currentPage() == 1; ++i) {
            wheel(-1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(c->currentPage(), 2);
        QTRY_COMPARE(textOf(app.find(u"currentPageText"_s)), u"2"_s);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().at(0).toInt(), 1);
        QVERIFY(reports.first().at(1).toLongLong() >= 4);

        // A turn key scrolls to the next page's top, and the page stays the page on screen.
        key(Qt::Key_PageDown);
        QCOMPARE(c->currentPage(), 3);
        QVERIFY(app.waitForFrame());
        QTRY_COMPARE(textOf(app.find(u"currentPageText"_s)), u"3"_s);
        QQuickItem *third = app.find(u"pdfPage3"_s);
        QVERIFY(third);
        QVERIFY(qAbs(third->mapToItem(scroll, {0, 0}).y()) < 1);

        QVERIFY(openReadMenu());
        QVERIFY(app.find(u"menuContinuous"_s)->property("checked").toBool());
        QVERIFY(app.click(u"menuFitWidth"_s));
        QTRY_VERIFY(c->view()->isFitWidth());
        QTRY_VERIFY(app.isShown(u"pdfPages"_s));
        QCOMPARE(c->currentPage(), 3);
        QTRY_VERIFY(app.isShown(u"pdfPage3"_s));
        QQuickItem *page = app.find(u"pdfPage3"_s);
        QQuickItem *view = app.find(u"pdfView"_s);
        QCOMPARE(page->width(), view->width());
        QVERIFY(page->height() > view->height());
        QCOMPARE(page->y(), 0.0);
        shoot(u"width"_s);
        // The turn key scrolls down the page first, then turns to the next page's top.
        key(Qt::Key_PageDown);
        QCOMPARE(c->currentPage(), 3);
        QVERIFY(page->y() < 0);
        for (int i = 0; i < 10 && c->currentPage() == 3; ++i)
            key(Qt::Key_PageDown);
        QCOMPARE(c->currentPage(), 4);
        QTRY_VERIFY(app.isShown(u"pdfPage4"_s));
        QCOMPARE(app.find(u"pdfPage4"_s)->y(), 0.0);
        // Back past the top shows the end of the page before.
        key(Qt::Key_PageUp);
        QCOMPARE(c->currentPage(), 3);
        QQuickItem *before = app.find(u"pdfPage3"_s);
        QCOMPARE(before->y() + before->height(), view->height());

        // Zoomed below the fit, and back to it.
        key(Qt::Key_Minus, Qt::ControlModifier);
        key(Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(c->viewer()->zoom() < 1);
        QTRY_VERIFY(app.find(u"pdfPage3"_s)->width() < view->width());
        key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(c->viewer()->zoom(), 1.0);

        // The layout comes back with the book.
        Navigator::instance()->clearAndOpen(u"/profile"_s);
        QTRY_VERIFY(!app.isShown(u"readerScreen"_s));
        openReader(textAt(entry["buku"], "id"));
        QTRY_VERIFY_WITH_TIMEOUT(reader() && reader()->hasPdf(), 30000);
        QVERIFY(reader()->view()->isFitWidth());
        key(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(reader()->view()->isSinglePage());
        QTRY_VERIFY(app.isShown(u"pdfPage"_s + QString::number(reader()->currentPage())));
        shoot(u"single"_s);
        // For the review: the scrolled pages zoomed out, several in view.
        if (AppHarness::shooting()) {
            key(Qt::Key_3, Qt::ControlModifier);
            QTRY_VERIFY(app.isShown(u"pdfScroll"_s));
            key(Qt::Key_Minus, Qt::ControlModifier);
            key(Qt::Key_Minus, Qt::ControlModifier);
            key(Qt::Key_Minus, Qt::ControlModifier);
            QVERIFY(app.waitForFrame());
            shoot(u"continuous-zoomed-out"_s);
            key(Qt::Key_0, Qt::ControlModifier);
            key(Qt::Key_1, Qt::ControlModifier);
        }
    }

    // In the scrolled layouts a page is taller than the view: each match the search steps to
    // is brought into view, whether it is lower on the page or further in the book.
    void theCurrentMatchIsScrolledIntoView_data() {
        QTest::addColumn<Qt::Key>("layoutKey");
        QTest::addColumn<int>("zoomSteps");
        QTest::newRow("Satu Halaman, zoomed in") << Qt::Key_1 << 3;
        QTest::newRow("Lebar Layar") << Qt::Key_2 << 0;
        QTest::newRow("Gulir Terus") << Qt::Key_3 << 0;
    }
    void theCurrentMatchIsScrolledIntoView() {
        QFETCH(Qt::Key, layoutKey);
        QFETCH(int, zoomSteps);
        QVERIFY(!openShortBook().is_null());
        ReadController *c = reader();
        QTRY_VERIFY(app.isShown(u"pdfPage"_s + QString::number(c->currentPage())));
        key(layoutKey, Qt::ControlModifier);
        QTRY_VERIFY(layoutKey == Qt::Key_1   ? c->view()->isSinglePage()
                    : layoutKey == Qt::Key_2 ? c->view()->isFitWidth()
                                             : c->view()->isContinuous());
        for (int i = 0; i < zoomSteps; ++i)
            key(Qt::Key_Plus, Qt::ControlModifier);

        // The word found most often on the first pages: many matches, low on pages too.
        QPdfDocument doc;
        QCOMPARE(doc.load(c->viewer()->source()), QPdfDocument::Error::None);
        QHash<QString, int> seen;
        for (int page = 0; page < 3 && page < doc.pageCount(); ++page)
            for (const QString &w : doc.getAllText(page).text().split(
                     QRegularExpression(u"[^A-Za-z]+"_s), Qt::SkipEmptyParts))
                if (w.size() >= 5)
                    ++seen[w.toLower()];
        QString word;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (word.isEmpty() || it.value() > seen.value(word))
                word = it.key();
        QVERIFY(seen.value(word) >= 4);

        QVERIFY(searchFor(word));
        QQuickItem *view = app.find(u"pdfView"_s);
        QVERIFY(view);
        const auto matchInView = [&] {
            QQuickItem *match = app.find(u"currentMatch"_s);
            if (!match || !match->isVisible())
                return false;
            const QRectF at = match->mapRectToItem(view, match->boundingRect());
            return at.top() >= -0.5 && at.bottom() <= view->height() + 0.5;
        };
        const auto pageTop = [&] {
            QQuickItem *page = app.find(u"pdfPage"_s + QString::number(c->currentPage()));
            return page ? page->mapToItem(view, {0, 0}).y() : 0.0;
        };
        // Stepping on moves the view at least once: a match below the first screen.
        bool scrolled = false;
        qreal before = 0;
        int pageBefore = 0;
        for (int i = 1; i <= 9; ++i) {
            QTRY_VERIFY2(matchInView(), qPrintable(u"match %1 of \"%2\""_s.arg(i).arg(word)));
            if (i > 1 && c->currentPage() == pageBefore && qAbs(pageTop() - before) > 1)
                scrolled = true;
            if (i == 9)
                break;
            before = pageTop();
            pageBefore = c->currentPage();
            QVERIFY(app.click(u"searchNextButton"_s));
            QTRY_VERIFY(textOf(app.find(u"searchMatchText"_s))
                            .startsWith(QString::number(i + 1) + u" / "_s));
        }
        QVERIFY(scrolled);
        key(Qt::Key_Escape);
        key(Qt::Key_0, Qt::ControlModifier);
        key(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(c->view()->isSinglePage());
    }

    // "Gulir Terus" zoomed past the width: the pages are dragged sideways with the mouse.
    void aWidePageIsDraggedSideways() {
        QVERIFY(!openShortBook().is_null());
        ReadController *c = reader();
        key(Qt::Key_3, Qt::ControlModifier);
        QTRY_VERIFY(c->view()->isContinuous());
        QTRY_VERIFY(app.isShown(u"pdfScroll"_s));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Plus, Qt::ControlModifier);
        QQuickItem *view = app.find(u"pdfView"_s);
        const QString name = u"pdfPage"_s + QString::number(c->currentPage());
        QTRY_VERIFY(app.isShown(name) && app.find(name)->width() > view->width() + 100);
        QVERIFY(app.waitForFrame());
        QQuickItem *page = app.find(name);
        const qreal startX = page->mapToItem(view, {0, 0}).x();
        QQuickItem *scroll = app.find(u"pdfScroll"_s);
        const qreal startY = scroll->property("contentY").toReal();

        const auto drag = [&](QPoint by) {
            const QPoint from = view->mapToScene({view->width() / 2, view->height() / 2}).toPoint();
            QTest::mousePress(app.window(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(app.window(), from + by * step / 10, 16);
            QTest::mouseRelease(app.window(), Qt::LeftButton, {}, from + by, 16);
        };
        drag({-200, 0});
        QTRY_VERIFY(page->mapToItem(view, {0, 0}).x() < startX - 100);
        // Only sideways: the pages did not scroll.
        QCOMPARE(scroll->property("contentY").toReal(), startY);
        // Not past the page's edge, however far it is dragged.
        drag({2000, 0});
        QTRY_COMPARE(page->mapToItem(view, {0, 0}).x(), 0.0);
        key(Qt::Key_0, Qt::ControlModifier);
        key(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(c->view()->isSinglePage());
    }

    // In "Gulir Terus" the scroll bar shows where the member is in the book and takes the
    // member far at once; a click on it does nothing else (no page turned, no full screen).
    void theScrolledViewHasAScrollBar() {
        QVERIFY(!openShortBook().is_null());
        ReadController *c = reader();
        key(Qt::Key_3, Qt::ControlModifier);
        QTRY_VERIFY(c->view()->isContinuous());
        QTRY_VERIFY(app.isShown(u"pdfScrollBar"_s));
        QVERIFY(app.waitForFrame());
        QQuickItem *bar = app.find(u"pdfScrollBar"_s);
        QQuickItem *scroll = app.find(u"pdfScroll"_s);
        QVERIFY(bar->property("size").toReal() < 0.5);
        const auto handle = [bar] {
            const qreal middle =
                bar->property("visualPosition").toReal() + bar->property("visualSize").toReal() / 2;
            return bar->mapToScene({bar->width() / 2, bar->height() * middle}).toPoint();
        };
        const bool fullScreen = c->modes()->isFullScreen();
        const int page = c->currentPage();
        const qreal startY = scroll->property("contentY").toReal();

        QTest::mouseClick(app.window(), Qt::LeftButton, {}, handle());
        QVERIFY(app.waitForFrame());
        QCOMPARE(c->modes()->isFullScreen(), fullScreen);
        QCOMPARE(c->currentPage(), page);
        QCOMPARE(scroll->property("contentY").toReal(), startY);

        // Dragged a third of the way down, the handle brings the pages under it.
        const QPoint from = handle();
        const QPoint by(0, int(bar->height() / 3));
        QTest::mousePress(app.window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(app.window(), from + by * step / 10, 16);
        QTest::mouseRelease(app.window(), Qt::LeftButton, {}, from + by, 16);
        QTRY_VERIFY(scroll->property("contentY").toReal() > startY + scroll->height());
        QTRY_VERIFY(c->currentPage() > page);
        QCOMPARE(c->modes()->isFullScreen(), fullScreen);
        app.shoot(u"reader-scrolled"_s, u"pdfScrollBar"_s);
        key(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(c->view()->isSinglePage());
    }

    void reviewAShortBookReadAlmostToTheEnd() {
        const json entry = pick(4, 9);
        QVERIFY(!entry.is_null());
        QVERIFY(borrow(entry));
        const QString bukuId = textAt(entry["buku"], "id");
        const int pages = int(intAt(entry["buku"], "jumlahHalaman"));
        // Every page read for six seconds, reported as the reader reports them.
        for (int page = 1; page <= pages; ++page)
            QVERIFY(QCoro::waitFor(api::poin_membaca::postLaporanLiterasi(
                                       bukuId, 6, page, QDateTime::currentDateTime()))
                        .data);
        openReader(bukuId);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        QVERIFY(openReadMenu());
        QVERIFY(app.click(u"menuReview"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"reviewField"_s), 10000);
        QVERIFY(app.isShown(u"reviewSendButton"_s));
        shoot(u"review"_s);
        QVERIFY(app.type(u"reviewField"_s, u"cerita yang seru"_s));
        QVERIFY(app.click(u"reviewSendButton"_s));
        QTRY_VERIFY(!app.isShown(u"readReviewDialog"_s));
        // Until the review arrives the service answers with a null "resensi".
        QTRY_COMPARE_WITH_TIMEOUT(
            textAt(app.service()
                       .get("/poin-membaca/resensi/" + bukuId.toStdString(), session.access)
                       .result(),
                   "resensi"),
            u"cerita yang seru"_s, 10000);
    }
};

QTEST_MAIN(TestReaderE2E)
#include "tst_reader_e2e.moc"
