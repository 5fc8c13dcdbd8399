// The readers of "/read" and "/read-collection" against a loopback server, a local database in
// a temporary folder and a fake clock: opening, downloads and their failures, page tracking and
// reports, the furthest page, samples, stars and the page clock.
#include "controller_bed.h"
#include "presentation/reader/read_collection_controller.h"
#include "presentation/reader/read_controller.h"
#include "read_fixture.h"
#include "reader/book_files.h"
#include "shared/snackbar.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QThread>

using namespace read_test;

Q_DECLARE_METATYPE(Reply)

class TestReadController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs; // an empty store of its own
    QTemporaryDir pdfDir;
    QByteArray bookPdf;  // 12 pages
    QByteArray shortPdf; // 3 pages
    std::unique_ptr<FakeReaderClock> clock;
    std::unique_ptr<CountingPeers> peers;

    template <class C> std::unique_ptr<C> opened(const QVariantMap &argument) {
        auto c = std::make_unique<C>(nav.get(), clock.get());
        c->setRouteArgument(argument);
        c->setCacheFolder(cache->path());
        QCoro::waitFor(c->open());
        return c;
    }
    std::unique_ptr<ReadController> openRead(const char *asset = "b-1", const char *type = "read") {
        return opened<ReadController>(
            {{u"asset"_s, QString::fromLatin1(asset)}, {u"type"_s, QString::fromLatin1(type)}});
    }
    // The reader of "b-1" as its route starts it, not waited for: the download is under way.
    std::unique_ptr<ReadController> downloadingRead() {
        auto c = std::make_unique<ReadController>(nav.get(), clock.get());
        c->setRouteArgument(QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, u"read"_s}});
        c->setCacheFolder(cache->path());
        c->onInit();
        return c;
    }
    QList<nlohmann::ordered_json> reports() const {
        QList<nlohmann::ordered_json> out;
        for (const auto &r : server->requestsTo("/laporan-literasi/durasi-membaca"))
            out << r.json();
        return out;
    }
    std::optional<ModelBukuSql> row(const QString &id) const {
        auto r = getOneBukuSQLite(id, u"u-1"_s);
        return r ? r.value() : std::nullopt;
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(pdfDir.isValid());
        const QStringList pages = fillerPages(12);
        QVERIFY(writeTestPdf(pdfDir.filePath(u"book.pdf"_s), pages));
        QVERIFY(writeTestPdf(pdfDir.filePath(u"short.pdf"_s), pages.mid(0, 3)));
        bookPdf = pdfBytes(pdfDir.filePath(u"book.pdf"_s));
        shortPdf = pdfBytes(pdfDir.filePath(u"short.pdf"_s));
        QVERIFY(!bookPdf.isEmpty() && !shortPdf.isEmpty());
    }

    void init() {
        serve(Disk::Fresh);
        clock = std::make_unique<FakeReaderClock>();
        navigate();
        peers = std::make_unique<CountingPeers>(registry->session());
        registry->session()->readingReports()->setClock(clock.get());
        server->on("/buku/b-1", result(bookJson("b-1")));
        server->on("/asset/pdf-1", pdfReply(bookPdf));
    }

    void cleanup() { tearDown(); }

    // Opening: the book, its PDF once in the cache folder, a new row, the collection reloaded.
    void openingCreatesTheRowAndDownloadsOnce() {
        auto c = openRead();
        QVERIFY(c->hasPdf());
        QCOMPARE(c->viewer()->pageCount(), 12);
        QCOMPARE(c->book()->titleText(), u"Kisah Kancil"_s);
        QCOMPARE(c->book()->pagesText(), u"12 halaman"_s);
        QVERIFY(!c->book()->isDownloading());
        QCOMPARE(c->book()->downloadProgress(), 1.0);
        const QString path = cache->path() + u"/b-1.pdf"_s;
        QVERIFY(QFile::exists(path));
        QVERIFY(c->clock()->isRunning());

        const auto r = row(u"b-1"_s);
        QVERIFY(r);
        QCOMPARE(r->lastPageSeen, 1);
        QCOMPARE(r->totalPages, 12);
        QCOMPARE(r->status, u"Belum Dibaca"_s);
        QCOMPARE(r->assetBukuPath, std::optional(path));
        QCOMPARE(r->assetSampulPath, std::optional(cache->path() + u"/b-1.png"_s));
        QCOMPARE(r->judul, u"Kisah Kancil"_s);
        QCOMPARE(r->tipe, QString());
        QCOMPARE(r->expired.dateTime, clock->now().addSecs(604800));
        QCOMPARE(peers->reloads, 1);

        auto again = openRead();
        QVERIFY(again->hasPdf());
        QCOMPARE(server->requestsTo("/asset/pdf-1").size(), 1);
        // Both times the viewer shows the document the check loaded off this thread.
        QVERIFY(!c->book()->takeDocument());
        QVERIFY(!again->book()->takeDocument());
        QCOMPARE(again->viewer()->document()->thread(), QThread::currentThread());
    }

    // The book opened again in the same run offers the words last searched in it.
    void theBooksLastSearchIsOfferedWhenItOpensAgain() {
        auto c = openRead();
        QCOMPARE(c->hits()->lastQuery(), QString());
        c->viewer()->searchText(u"lorem"_s);
        QCOMPARE(c->hits()->lastQuery(), u"lorem"_s);
        c->onClose();
        auto again = openRead();
        QCOMPARE(again->hits()->lastQuery(), u"lorem"_s);
    }

    // The layout chosen for a book comes back when the member opens that book again, pages
    // fitted to the width; another book, or another member, opens one page at a time.
    void theLayoutComesBackForTheSameBookAndMember() {
        prefs.reset();
        server->on("/buku/b-2", result(bookJson("b-2")));
        {
            auto c = openRead();
            QCOMPARE(c->view()->mode(), ReaderView::SinglePage);
            QVERIFY(!c->viewer()->fitWidth());
            QVERIFY(QCoro::waitFor(c->view()->choose(ReaderView::Continuous)));
            QVERIFY(c->viewer()->fitWidth());
        }
        auto again = openRead();
        QCOMPARE(again->view()->mode(), ReaderView::Continuous);
        QVERIFY(again->viewer()->fitWidth());

        auto other = openRead("b-2");
        QCOMPARE(other->view()->mode(), ReaderView::SinglePage);
        QVERIFY(!other->viewer()->fitWidth());

        api::auth::AuthProfile someoneElse;
        someoneElse.id = u"u-2"_s;
        registry->session()->setProfile(someoneElse);
        auto theirs = openRead();
        QCOMPARE(theirs->view()->mode(), ReaderView::SinglePage);
    }

    void anExistingRowKeepsItsFurthestPage() {
        ModelBukuSql existing;
        existing.idBuku = u"b-1"_s;
        existing.idUser = u"u-1"_s;
        existing.lastPageSeen = 9;
        existing.totalPages = 12;
        existing.expired = SqlDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        existing.status = u"Belum Selesai"_s;
        existing.judul = u"Lama"_s;
        existing.penulis = u"-"_s;
        existing.tipe = u"Pinjam"_s;
        QVERIFY(insertBukuSQLite(existing).ok());
        auto c = openRead();
        QCOMPARE(c->lastPageSeen(), std::optional(9));
        const auto r = row(u"b-1"_s);
        QCOMPARE(r->lastPageSeen, 9);
        QCOMPARE(r->tipe, u"Pinjam"_s);
        QCOMPARE(r->assetBukuPath, std::optional(cache->path() + u"/b-1.pdf"_s));
        c->goToLastPageSeen();
        QCOMPARE(c->currentPage(), 9);
    }

    // A stay is reported when the page is left after more than 4 whole seconds (as of the last
    // tick), for the page left, with the whole seconds.
    void leavingAPageReportsTheTimeOnIt_data() {
        QTest::addColumn<int>("stayMs");
        QTest::addColumn<int>("durasi"); // 0: nothing sent
        QTest::newRow("4.5 s") << 4500 << 0;
        QTest::newRow("4.999 s") << 4999 << 0;
        QTest::newRow("5.2 s") << 5200 << 5;
        QTest::newRow("61.9 s") << 61900 << 61;
    }
    void leavingAPageReportsTheTimeOnIt() {
        QFETCH(int, stayMs);
        QFETCH(int, durasi);
        auto c = openRead();
        c->viewer()->jumpToPage(3);
        clock->advance(stayMs);
        QSignalSpy sent(c->clock(), &PageClock::reportSent);
        c->viewer()->jumpToPage(4);
        QCOMPARE(sent.size(), durasi ? 1 : 0);
        if (!durasi)
            return;
        QTRY_COMPARE(reports().size(), 1);
        const auto body = reports().first();
        QCOMPARE(body["bukuId"], "b-1");
        QCOMPARE(body["durasiHalaman"].size(), 1u);
        QCOMPARE(body["durasiHalaman"][0]["halaman"], 3);
        QCOMPARE(body["durasiHalaman"][0]["durasi"], durasi);
        QCOMPARE(QString::fromStdString(body["durasiHalaman"][0]["waktuMembaca"]),
                 clock->now().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
    }

    void goingBackReportsButKeepsTheFurthestPage() {
        auto c = openRead();
        QSignalSpy saved(c.get(), &BookReaderController::furthestPageSaved);
        c->viewer()->jumpToPage(5);
        clock->advance(2000);
        QCOMPARE(saved.size(), 1);
        clock->advance(4000);
        QSignalSpy sent(c->clock(), &PageClock::reportSent);
        c->viewer()->jumpToPage(3);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().at(0).toInt(), 5);
        QCOMPARE(c->lastPageSeen(), std::optional(5));
        clock->advance(5000);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 5);
    }

    void quickTurnsSaveTheFurthestPageOnce() {
        auto c = openRead();
        QSignalSpy saved(c.get(), &BookReaderController::furthestPageSaved);
        c->viewer()->jumpToPage(5);
        clock->advance(700);
        c->viewer()->jumpToPage(6);
        clock->advance(700);
        c->viewer()->jumpToPage(7);
        clock->advance(1999);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 1);
        clock->advance(1);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(0).toInt(), 7);
        const auto r = row(u"b-1"_s);
        QCOMPARE(r->lastPageSeen, 7);
        QCOMPARE(r->status, u"Belum Selesai"_s);
        QCOMPARE(peers->reloads, 2);
    }

    void theLastPageFinishesTheBook() {
        auto c = openRead();
        c->viewer()->lastPage();
        clock->advance(2000);
        QCOMPARE(row(u"b-1"_s)->status, u"Selesai Dibaca"_s);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 12);
    }

    void aBookWithoutPageCountNeverFinishes() {
        server->on("/buku/b-1", result(bookJson("b-1", std::nullopt)));
        auto c = openRead();
        QCOMPARE(row(u"b-1"_s)->totalPages, 1);
        QCOMPARE(c->book()->pagesText(), u"- halaman"_s);
        c->viewer()->lastPage();
        clock->advance(2000);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 12);
        QCOMPARE(row(u"b-1"_s)->status, u"Belum Selesai"_s);
    }

    // While the PDF is still on its way the record's page count bounds the go-to-page field;
    // without one the field takes no page at all. Nothing past the book reaches the row.
    void aPageTypedDuringTheDownloadStaysInTheBook_data() {
        QTest::addColumn<int>("pages"); // 0: the record gives none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("furthest");
        QTest::newRow("record knows 12 pages") << 12 << u"12"_s << 12;
        QTest::newRow("record without a count") << 0 << QString() << 1;
    }
    void aPageTypedDuringTheDownloadStaysInTheBook() {
        QFETCH(int, pages);
        QFETCH(QString, shown);
        QFETCH(int, furthest);
        server->on("/buku/b-1",
                   result(bookJson("b-1", pages ? std::optional(pages) : std::nullopt)));
        server->on("/asset/pdf-1", pdfReply(bookPdf).delayed(400));
        auto c = downloadingRead();
        QTRY_VERIFY(c->book()->isDownloading());
        QCOMPARE(c->goToPage()->checkText(u"500"_s), shown);
        QCOMPARE(c->goToPage()->go(true), !shown.isEmpty());
        // Text set around the check is checked again when the member submits it.
        c->goToPage()->setText(u"500"_s);
        QCOMPARE(c->goToPage()->go(true), !shown.isEmpty());
        clock->advance(2000);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, furthest);
        QTRY_VERIFY(c->hasPdf());
        c->onClose();
    }

    // The save itself keeps to the book, whoever asks it for more.
    void noFurthestPagePastTheBookIsSaved() {
        auto c = openRead();
        QVERIFY(c->book()->saveFurthestPage(500, 1));
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 12);
    }

    // A sample: its own file, no row, no page past the tenth, no search and no review.
    void aSampleStopsAtItsTenthPage() {
        auto c = openRead("b-1", "sample");
        QVERIFY(c->book()->isSample());
        QVERIFY(!c->modes()->showSearchButton());
        QVERIFY(!c->review()->isOffered());
        QVERIFY(QFile::exists(cache->path() + u"/b-1.sample.pdf"_s));
        QVERIFY(!QFile::exists(cache->path() + u"/b-1.pdf"_s));
        QVERIFY(!row(u"b-1"_s));
        c->viewer()->jumpToPage(10);
        c->viewer()->nextPage();
        QCOMPARE(c->currentPage(), 10);
        QCOMPARE(c->viewer()->currentPage(), 10);
        clock->advance(3000);
        QVERIFY(!row(u"b-1"_s));

        // The whole book, opened later, is downloaded for itself.
        auto whole = openRead();
        QVERIFY(whole->hasPdf());
        QCOMPARE(server->requestsTo("/asset/pdf-1").size(), 2);
    }

    // The page on screen when the reader closes is reported as well, once.
    void closingReportsThePageOnScreen() {
        server->on("/laporan-literasi/durasi-membaca", result({}));
        auto c = openRead();
        c->viewer()->jumpToPage(3);
        clock->advance(7400);
        c->onClose();
        c->onClose();
        c.reset();
        QTRY_COMPARE(reports().size(), 1);
        QCOMPARE(reports().first()["durasiHalaman"][0]["halaman"], 3);
        QCOMPARE(reports().first()["durasiHalaman"][0]["durasi"], 7);
        ReadingReports *queue = registry->session()->readingReports();
        QTRY_COMPARE(queue->waiting(u"u-1"_s), 0);
        QCOMPARE(reports().size(), 1);

        // A short last stay is not reading time.
        auto brief = openRead();
        brief->viewer()->jumpToPage(4);
        clock->advance(4900);
        brief->onClose();
        QCOMPARE(queue->waiting(u"u-1"_s), 0);
        QCOMPARE(reports().size(), 1);
    }

    // A sample is not reading: none of its pages is reported, not even the last one.
    void aSampleReportsNothing() {
        auto c = openRead("b-1", "sample");
        clock->advance(6000);
        c->viewer()->jumpToPage(2);
        clock->advance(6000);
        c->onClose();
        QCOMPARE(registry->session()->readingReports()->waiting(u"u-1"_s), 0);
        QCOMPARE(reports().size(), 0);
    }

    // A report the service cannot take now outlives the reader and goes when it can.
    void aReportWaitsForTheService() {
        server->on("/laporan-literasi/durasi-membaca", Reply::json(503, {{"message", "down"}}));
        ReadingReports *queue = registry->session()->readingReports();
        auto c = openRead();
        clock->advance(6000);
        c->viewer()->jumpToPage(2);
        QTRY_COMPARE(reports().size(), 1);
        QTRY_VERIFY(!queue->isSending());
        QCOMPARE(queue->waiting(u"u-1"_s), 1);
        c->onClose();
        c.reset();

        server->on("/laporan-literasi/durasi-membaca", result({}));
        clock->advance(ReadingReports::kFirstRetryMs);
        QTRY_COMPARE(queue->waiting(u"u-1"_s), 0);
        QCOMPARE(reports().size(), 2);
        QCOMPARE(reports().last()["durasiHalaman"][0]["halaman"], 1);
        QCOMPARE(reports().last()["durasiHalaman"][0]["durasi"], 6);
    }

    void aMissingBookSaysSo() {
        const int before = Snackbar::instance()->shownCount();
        server->on("/buku/b-1", message(404, "Buku tidak ditemukan"));
        auto c = openRead();
        QCOMPARE(Snackbar::instance()->shownCount(), before + 1);
        QCOMPARE(Snackbar::instance()->message(), u"Terjadi kesalahan"_s);
        QVERIFY(c->book()->bookNotFound());
        QCOMPARE(c->book()->emptyText(),
                 u"Buku tidak ditemukan, mohon hubungi pihak perpustakaan"_s);
        QCOMPARE(c->book()->titleText(), u"-"_s);
        QVERIFY(server->requestsTo("/asset/pdf-1").isEmpty());
    }

    void aBookWithoutItsPdfOrWithAnIdOutsideTheFolderIsNotFound_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("withAsset");
        QTest::newRow("no asset") << QByteArray("b-1") << false;
        QTest::newRow("climbing id") << QByteArray("../../outside") << true;
        QTest::newRow("separator") << QByteArray("a/b") << true;
    }
    void aBookWithoutItsPdfOrWithAnIdOutsideTheFolderIsNotFound() {
        QFETCH(QByteArray, id);
        QFETCH(bool, withAsset);
        server->on("/buku/b-1",
                   result(bookJson(id.constData(), 12, withAsset ? "pdf-1" : nullptr)));
        auto c = openRead();
        QVERIFY(c->book()->bookNotFound());
        QCOMPARE(c->book()->emptyText(), OpenedBook::kTextNotFound);
        QVERIFY(!c->hasPdf());
        QVERIFY(server->requestsTo("/asset/pdf-1").isEmpty());
        QVERIFY(!QFile::exists(cache->path() + u"/../outside.pdf"_s));
    }

    // A download that fails leaves no file and says why, with "Coba Lagi".
    void aFailedDownloadOffersARetry_data() {
        QTest::addColumn<Reply>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << message(403, "Anda tidak memiliki akses ke buku ini")
                                 << u"Anda tidak memiliki akses ke buku ini"_s;
        QTest::newRow("gone without a message") << Reply::text(404, "") << u"Error 404"_s;
        QTest::newRow("no connection")
            << Reply{}.endingWith(Reply::Ending::Drop) << u"Terjadi kesalahan koneksi"_s;
        QTest::newRow("not a PDF") << Reply::text(200, "<html>maintenance</html>", "text/html")
                                   << u"Berkas buku rusak dan tidak dapat dibuka"_s;
        QTest::newRow("cut short") << pdfReply(bookPdf).endingWith(Reply::Ending::CutShort)
                                   << u"Terjadi kesalahan koneksi"_s;
    }
    void aFailedDownloadOffersARetry() {
        QFETCH(Reply, failure);
        QFETCH(QString, text);
        server->on("/asset/pdf-1", failure);
        auto c = openRead();
        QVERIFY(!c->hasPdf());
        QVERIFY(!c->book()->isDownloading());
        QCOMPARE(c->book()->loadError(), text);
        QCOMPARE(c->book()->emptyText(), text);
        QVERIFY(!QFile::exists(cache->path() + u"/b-1.pdf"_s));

        server->on("/asset/pdf-1", pdfReply(bookPdf));
        c->retry();
        QTRY_VERIFY(c->hasPdf());
        QCOMPARE(c->book()->loadError(), QString());
        QCOMPARE(c->viewer()->pageCount(), 12);
    }

    // Past its size bound (announced or received) or its deadline a download stops, well before
    // the client's stall timer would notice a peer that still sends now and then; it leaves no
    // file and says why.
    void aDownloadPastItsBoundsStops_data() {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("more bytes than the bound")
            << pdfReply(bookPdf) << qint64(bookPdf.size() / 2) << 0 << OpenedBook::kTextTooLarge;
        Reply announced = pdfReply(bookPdf.left(512));
        announced.sendContentLength = false;
        announced.headers = {{"Content-Length", "99999999999"}};
        QTest::newRow("announces more than the bound")
            << announced << qint64(1024 * 1024) << 0 << OpenedBook::kTextTooLarge;
        QTest::newRow("still coming at the deadline")
            << pdfReply(bookPdf).endingWith(Reply::Ending::Stall) << qint64(0) << 300
            << OpenedBook::kTextTooSlow;
    }
    void aDownloadPastItsBoundsStops() {
        QFETCH(Reply, answer);
        QFETCH(qint64, maxBytes);
        QFETCH(int, deadlineMs);
        QFETCH(QString, text);
        server->on("/asset/pdf-1", answer);
        auto c = std::make_unique<ReadController>(nav.get(), clock.get());
        c->setRouteArgument(QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, u"read"_s}});
        c->setCacheFolder(cache->path());
        c->book()->setDownloadBounds({maxBytes, std::chrono::milliseconds(deadlineMs)});
        QCoro::waitFor(c->open());
        QVERIFY(!c->hasPdf());
        QVERIFY(!c->book()->isDownloading());
        QCOMPARE(c->book()->loadError(), text);
        QVERIFY(!QFile::exists(cache->path() + u"/b-1.pdf"_s));
        QCOMPARE(QDir(cache->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aCachedFileThatIsNoPdfIsFetchedAgain() {
        QFile junk(cache->path() + u"/b-1.pdf"_s);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("<html>half a page</html>");
        junk.close();
        auto c = openRead();
        QVERIFY(c->hasPdf());
        QCOMPARE(server->requestsTo("/asset/pdf-1").size(), 1);
        QVERIFY(BookFiles::checkPdf(cache->path() + u"/b-1.pdf"_s).ok);
    }

    // Time with the window minimised is not reading time; closing stops the clock and saves
    // what was waiting to be saved.
    void theClockPausesWhileTheWindowIsAway() {
        auto c = openRead();
        clock->advance(3000);
        c->clock()->setWindowShown(false);
        QVERIFY(!c->clock()->isRunning());
        clock->advance(60000);
        c->clock()->setWindowShown(true);
        clock->advance(2500);
        QSignalSpy sent(c->clock(), &PageClock::reportSent);
        c->viewer()->jumpToPage(2);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().at(1).toLongLong(), 5);
    }

    void closingStopsTheClockAndSavesAtOnce() {
        auto c = openRead();
        c->viewer()->jumpToPage(6);
        QSignalSpy saved(c.get(), &BookReaderController::furthestPageSaved);
        c->onClose();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 6);
        QVERIFY(!c->clock()->isRunning());
        clock->advance(10000);
        QCOMPARE(saved.size(), 1);
    }

    void starsAreListedInOrderAndUnstarredTogether() {
        auto c = openRead();
        QAbstractItemModelTester tester(c->stars());
        for (int page : {30, 4, 12}) {
            c->onPageChanged(page);
            c->stars()->onStarChanged();
        }
        QCOMPARE(c->stars()->pages(), (QList<int>{4, 12, 30}));
        c->onPageChanged(12);
        QVERIFY(c->stars()->isCurrentPageStarred());
        c->stars()->onStarChanged();
        QCOMPARE(c->stars()->pages(), (QList<int>{4, 30}));
        QVERIFY(!c->stars()->isCurrentPageStarred());

        // Two rows of one page (starred twice elsewhere) go together.
        QVERIFY(insertStaredPageSQLite(7, u"b-1"_s, u"u-1"_s).ok());
        QVERIFY(insertStaredPageSQLite(7, u"b-1"_s, u"u-1"_s).ok());
        auto again = openRead();
        QCOMPARE(again->stars()->pages(), (QList<int>{4, 7, 7, 30}));
        again->onPageChanged(7);
        again->stars()->onStarChanged();
        QCOMPARE(again->stars()->pages(), (QList<int>{4, 30}));
        QCOMPARE(getStaredPagesSQLite(u"b-1"_s, u"u-1"_s).value().size(), 2);
    }

    // The collection reader: the copy is fetched by its id, but the row, the file, the stars,
    // the reports and the review are the book's; without a book id, nothing is reported.
    void collectionFilesUnderTheBookId() {
        server->on("/buku-anggota/c-1", result(bookJson("c-1")));
        auto c = opened<ReadCollectionController>(
            {{u"bukuId"_s, u"b-9"_s}, {u"asset"_s, u"c-1"_s}, {u"type"_s, u"collection"_s}});
        QVERIFY(c->hasPdf());
        QVERIFY(c->modes()->showSearchButton() && c->review()->isOffered());
        QCOMPARE(c->book()->id(), u"b-9"_s);
        QVERIFY(QFile::exists(cache->path() + u"/b-9.pdf"_s));
        QVERIFY(!QFile::exists(cache->path() + u"/c-1.pdf"_s));
        QVERIFY(row(u"b-9"_s));
        QVERIFY(!row(u"c-1"_s));
        QCOMPARE(c->reviewBookId(), u"b-9"_s);
        clock->advance(6000);
        c->viewer()->jumpToPage(2);
        QTRY_COMPARE(reports().size(), 1);
        QCOMPARE(reports().first()["bukuId"], "b-9");
        c->stars()->onStarChanged();
        QCOMPARE(getStaredPagesSQLite(u"b-9"_s, u"u-1"_s).value().size(), 1);
        QCOMPARE(getStaredPagesSQLite(u"c-1"_s, u"u-1"_s).value().size(), 0);
    }

    void collectionWithoutBookIdSendsNoReport() {
        server->on("/buku-anggota/c-1", result(bookJson("c-1")));
        auto c = opened<ReadCollectionController>({{u"asset"_s, u"c-1"_s}});
        QVERIFY(c->hasPdf());
        QCOMPARE(c->reviewBookId(), QString());
        QSignalSpy sent(c->clock(), &PageClock::reportSent);
        clock->advance(30000);
        c->viewer()->jumpToPage(2);
        clock->advance(30000);
        c->viewer()->jumpToPage(3);
        QCOMPARE(sent.size(), 0);
    }

    // What an earlier version kept under the member's copy (its row, its file under the copy's
    // name, its stars) is the book's when the collection reader opens it: nothing is lost,
    // nothing is fetched again.
    void aRowAndFileKeptUnderTheCopyJoinTheBook() {
        ModelBukuSql synced;
        synced.idBuku = u"c-1"_s;
        synced.idUser = u"u-1"_s;
        synced.lastPageSeen = 6;
        synced.totalPages = 12;
        synced.expired = SqlDateTime(QDateTime(QDate(2031, 2, 3), QTime(4, 5), Qt::UTC));
        synced.status = u"Belum Selesai"_s;
        synced.assetBukuPath = cache->path() + u"/c-1.pdf"_s;
        synced.judul = u"Kisah Kancil"_s;
        synced.penulis = u"Ani"_s;
        synced.tipe = u"Sewa"_s;
        QVERIFY(insertBukuSQLite(synced).ok());
        QVERIFY(insertStaredPageSQLite(4, u"c-1"_s, u"u-1"_s).ok());
        QVERIFY(insertStaredPageSQLite(8, u"c-1"_s, u"u-1"_s).ok());
        QVERIFY(insertStaredPageSQLite(8, u"b-9"_s, u"u-1"_s).ok());
        QFile old(cache->path() + u"/c-1.pdf"_s);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(bookPdf) == bookPdf.size());
        old.close();
        server->on("/buku-anggota/c-1", result(bookJson("c-1")));

        auto c =
            opened<ReadCollectionController>({{u"bukuId"_s, u"b-9"_s}, {u"asset"_s, u"c-1"_s}});
        QVERIFY(c->hasPdf());
        QVERIFY(server->requestsTo("/asset/pdf-1").isEmpty());
        QVERIFY(QFile::exists(cache->path() + u"/b-9.pdf"_s));
        QVERIFY(!QFile::exists(cache->path() + u"/c-1.pdf"_s));
        QVERIFY(!row(u"c-1"_s));
        const auto r = row(u"b-9"_s);
        QCOMPARE(r->assetBukuPath, std::optional(cache->path() + u"/b-9.pdf"_s));
        QCOMPARE(r->lastPageSeen, 6);
        QCOMPARE(r->status, u"Belum Selesai"_s);
        QCOMPARE(r->tipe, u"Sewa"_s);
        QCOMPARE(r->expired, synced.expired);
        QCOMPARE(c->lastPageSeen(), std::optional(6));
        QCOMPARE(c->stars()->pages(), (QList<int>{4, 8}));
        QCOMPARE(getStaredPagesSQLite(u"c-1"_s, u"u-1"_s).value().size(), 0);

        // The catalogue reader finds the same file and the same row.
        server->on("/buku/b-9", result(bookJson("b-9")));
        auto catalogue = openRead("b-9");
        QVERIFY(catalogue->hasPdf());
        QCOMPARE(catalogue->lastPageSeen(), std::optional(6));
        QVERIFY(server->requestsTo("/asset/pdf-1").isEmpty());
    }

    // A file with fewer pages than the book is the sample the service sends once access has
    // ended: it never stands for the whole book, downloaded or found in the cache.
    void aFileShorterThanTheBookIsASample() {
        server->on("/asset/pdf-1", pdfReply(shortPdf));
        auto c = openRead();
        QVERIFY(!c->hasPdf());
        QCOMPARE(c->book()->loadError(), OpenedBook::kTextOnlySample);
        QVERIFY(!QFile::exists(cache->path() + u"/b-1.pdf"_s));
        QVERIFY(QFile::exists(cache->path() + u"/b-1.sample.pdf"_s));
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 1);

        // Access again: the whole book comes and is kept.
        server->on("/asset/pdf-1", pdfReply(bookPdf));
        c->retry();
        QTRY_VERIFY(c->hasPdf());
        QCOMPARE(c->viewer()->pageCount(), 12);
        QVERIFY(QFile::exists(cache->path() + u"/b-1.pdf"_s));

        // A short file kept under the book's name by an older version is fetched again.
        c.reset();
        QFile::remove(cache->path() + u"/b-1.pdf"_s);
        QVERIFY(QFile::copy(pdfDir.filePath(u"short.pdf"_s), cache->path() + u"/b-1.pdf"_s));
        auto again = openRead();
        QVERIFY(again->hasPdf());
        QCOMPARE(again->viewer()->pageCount(), 12);
        QCOMPARE(server->requestsTo("/asset/pdf-1").size(), 3);

        // A book that does not say its page count takes the file as it comes.
        server->on("/buku/b-1", result(bookJson("b-1", std::nullopt)));
        QFile::remove(cache->path() + u"/b-1.pdf"_s);
        server->on("/asset/pdf-1", pdfReply(shortPdf));
        auto unknown = openRead();
        QVERIFY(unknown->hasPdf());
        QCOMPARE(unknown->viewer()->pageCount(), 3);
    }

    // The page on screen is kept at every change, at once; the furthest page stays the furthest.
    void theBookReopensWhereItWasLeft() {
        {
            auto c = openRead();
            c->viewer()->jumpToPage(9);
            clock->advance(2000);
            c->viewer()->jumpToPage(4);
            QCOMPARE(row(u"b-1"_s)->pageShown, std::optional<qint64>(4));
            // Killed: no close.
        }
        auto c = openRead();
        QCOMPARE(c->currentPage(), 4);
        QCOMPARE(c->viewer()->currentPage(), 4);
        QCOMPARE(c->lastPageSeen(), std::optional(9));
        c->goToLastPageSeen();
        QCOMPARE(c->currentPage(), 9);
        QCOMPARE(row(u"b-1"_s)->pageShown, std::optional<qint64>(9));

        // A sample starts at its first page and keeps nothing.
        auto sample = openRead("b-1", "sample");
        QCOMPARE(sample->currentPage(), 1);
        sample->viewer()->jumpToPage(3);
        QCOMPARE(row(u"b-1"_s)->pageShown, std::optional<qint64>(9));
    }

    // The member's page colouring comes back with the next book the member opens.
    void theLookComesBackWhenTheReaderOpensAgain() {
        {
            auto c = openRead();
            QCOMPARE(c->look()->mode(), ReadingLook::Day);
            QVERIFY(QCoro::waitFor(c->look()->choose(ReadingLook::Night)));
        }
        auto c = openRead();
        QCOMPARE(c->look()->mode(), ReadingLook::Night);
        QCOMPARE(c->viewer()->tint(), PageTint::Night);
        QVERIFY(QCoro::waitFor(c->look()->choose(ReadingLook::Day)));
    }

    // Leaving the reader while the book is still on its way stops the download: nothing of it
    // is kept, and the next visit downloads the book once.
    void leavingDuringTheDownloadStopsIt_data() {
        QTest::addColumn<bool>("closed"); // the route closed first, or the reader just went
        QTest::newRow("route closed") << true;
        QTest::newRow("reader gone") << false;
    }
    void leavingDuringTheDownloadStopsIt() {
        QFETCH(bool, closed);
        server->on("/asset/pdf-1", pdfReply(bookPdf).delayed(300));
        auto c = downloadingRead();
        QTRY_VERIFY(c->book()->isDownloading());
        QTRY_COMPARE(server->requestsTo("/asset/pdf-1").size(), 1);
        if (closed)
            c->onClose();
        c.reset();
        // The download stopped: its connection closed before the answer came, so nothing more
        // of it can arrive.
        QTRY_COMPARE(server->closedUnanswered("/asset/pdf-1"), 1);
        QCOMPARE(QDir(cache->path()).entryList({u"b-1*"_s}, QDir::Files), QStringList());

        server->on("/asset/pdf-1", pdfReply(bookPdf));
        auto again = openRead();
        QVERIFY(again->hasPdf());
        QCOMPARE(server->requestsTo("/asset/pdf-1").size(), 2);
        QCOMPARE(QDir(cache->path()).entryList({u"b-1.pdf*"_s}, QDir::Files),
                 QStringList{u"b-1.pdf"_s});
    }

    // The access to the open book ends while the member reads: the reader says so and closes.
    // A sample stays readable; an access that had already ended is only named in the header.
    void theReaderClosesWhenTheAccessEnds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("endsIn"); // seconds after the opening
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("ended");
        QTest::newRow("book") << u"read"_s << 90 << true << true;
        QTest::newRow("sample") << u"sample"_s << 90 << false << false;
        QTest::newRow("ended before the opening") << u"read"_s << -60 << false << true;
    }
    void theReaderClosesWhenTheAccessEnds() {
        QFETCH(QString, type);
        QFETCH(int, endsIn);
        QFETCH(bool, closes);
        QFETCH(bool, ended);
        ModelBukuSql existing;
        existing.idBuku = u"b-1"_s;
        existing.idUser = u"u-1"_s;
        existing.lastPageSeen = 1;
        existing.totalPages = 12;
        existing.expired = SqlDateTime(clock->now().addSecs(endsIn));
        existing.status = u"Belum Dibaca"_s;
        existing.judul = u"Kisah Kancil"_s;
        existing.penulis = u"Ani"_s;
        existing.tipe = u"Pinjam"_s;
        QVERIFY(insertBukuSQLite(existing).ok());
        // The reader opens over another page, to which it goes back.
        nav->push(Routes::aboutApp);
        nav->push(Routes::read, QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, type}});
        auto c = openRead("b-1", qPrintable(type));
        QVERIFY(c->hasPdf());
        QCOMPARE(c->book()->accessEnded(), endsIn < 0 && type == u"read"_s);
        c->viewer()->jumpToPage(3);
        clock->advance(60000);
        QCOMPARE(nav->currentName(), Routes::read);
        clock->advance(60000);
        QCOMPARE(c->book()->accessEnded(), ended);
        QCOMPARE(nav->currentName(), closes ? Routes::readAccessEnded : Routes::read);
        if (!closes)
            return;
        // What was read before the end is kept; the clock counts no more.
        QCOMPARE(row(u"b-1"_s)->lastPageSeen, 3);
        QVERIFY(!c->clock()->isRunning());
        c->leaveEndedBook();
        QCOMPARE(nav->names(), QStringList{Routes::aboutApp});
    }

    void goToPageDialogsOpenAsRoutesOfTheirReader() {
        nav->push(u"/read"_s, QVariantMap{{u"asset"_s, u"b-1"_s}});
        auto c = openRead();
        c->goToPage()->open();
        QCOMPARE(nav->currentName(), Routes::readGoToPage);
        nav->back();
        c->review()->open();
        QCOMPARE(nav->currentName(), Routes::readReview);
    }
};

QTEST_MAIN(TestReadController)
#include "tst_read_controller.moc"
