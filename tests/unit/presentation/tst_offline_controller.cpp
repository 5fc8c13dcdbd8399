// The offline library and its reader on a local database in a temporary folder, with an API
// root whose server counts every request (none may arrive): which rows are listed, the
// case-sensitive search, reading from the file on the device, the furthest page and the stars
// kept in the local rows, and that what was read offline is where the readers open next time,
// a synchronisation of the collection included.
#include "../reader/fake_reader_clock.h"
#include "../reader/test_pdf.h"
#include "app/app_setup.h"
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/collection/collection_controller.h"
#include "presentation/offline/offline_page_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "presentation/reader/read_collection_controller.h"
#include "presentation/splash/splash_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace collection_test;

namespace {
const QByteArray kReportPath = "/laporan-literasi/durasi-membaca";
}

class TestOfflineController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    QTemporaryDir pdfDir;
    std::unique_ptr<FakeReaderClock> clock;

    ModelBukuSql bookRow(const QString &id, const QString &judul, bool withFile = true,
                         QDateTime expired = QDateTime(QDate(2030, 1, 1), QTime(0, 0))) {
        ModelBukuSql r;
        r.idBuku = id;
        r.idUser = u"u-1"_s;
        r.lastPageSeen = 1;
        r.totalPages = 12;
        r.expired = SqlDateTime(std::move(expired));
        r.status = u"Belum Dibaca"_s;
        if (withFile)
            r.assetBukuPath = cache->path() + u"/"_s + id + u".pdf"_s;
        r.judul = judul;
        r.penulis = u"Ani"_s;
        r.tipe = u"Pinjam"_s;
        return r;
    }
    void putBook(const QString &id, const QString &judul = u"Kisah Kancil"_s) {
        QVERIFY(insertBukuSQLite(bookRow(id, judul)).ok());
        QFile::remove(cache->filePath(id + u".pdf"_s));
        QVERIFY(QFile::copy(pdfDir.filePath(u"book.pdf"_s), cache->filePath(id + u".pdf"_s)));
    }
    std::unique_ptr<OfflinePageController> makeList() {
        return std::make_unique<OfflinePageController>(nav.get());
    }
    std::unique_ptr<OfflineReadController> openReader(const QString &id) {
        auto c = std::make_unique<OfflineReadController>(nav.get(), clock.get());
        c->setRouteArgument(id);
        c->setCacheFolder(cache->path());
        QCoro::waitFor(c->open());
        return c;
    }
    static QStringList titles(const OfflineListModel *m) {
        QStringList out;
        for (int i = 0; i < m->count(); ++i)
            out << m->value(i, OfflineListModel::JudulRole).toString();
        return out;
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(writeTestPdf(pdfDir.filePath(u"book.pdf"_s), fillerPages(12)));
    }

    void init() {
        prefs.reset();
        QVERIFY(storeMember());
        serve(Disk::Fresh);
        clock = std::make_unique<FakeReaderClock>();
        navigate();
    }
    void cleanup() {
        // Offline means no server at all; only the reading reports try to go.
        int asked = 0;
        for (const auto &r : server->requests())
            asked += r.path == kReportPath ? 0 : 1;
        QCOMPARE(asked, 0);
        tearDown();
    }

    // Rows with a book file only, expired ones too, only the stored member's.
    void theListShowsTheBooksOnTheDevice() {
        QVERIFY(insertBukuSQLite(bookRow(u"a"_s, u"Ada"_s)).ok());
        QVERIFY(insertBukuSQLite(bookRow(u"b"_s, u"Belum dibuka"_s, false)).ok());
        QVERIFY(insertBukuSQLite(bookRow(u"c"_s, u"Kemarin habis"_s, true,
                                         QDateTime::currentDateTime().addDays(-1)))
                    .ok());
        auto other = bookRow(u"d"_s, u"Orang lain"_s);
        other.idUser = u"u-2"_s;
        QVERIFY(insertBukuSQLite(other).ok());
        // A reader's row (no type) is listed with an empty type.
        auto fromReader = bookRow(u"e"_s, u"Dari pembaca"_s);
        fromReader.tipe = QString();
        QVERIFY(insertBukuSQLite(fromReader).ok());

        auto list = makeList();
        QAbstractItemModelTester tester(list->offlineBooks());
        QVERIFY(list->offlineBooks()->isLoading());
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        QCOMPARE(titles(list->offlineBooks()),
                 (QStringList{u"Ada"_s, u"Kemarin habis"_s, u"Dari pembaca"_s}));
        QCOMPARE(list->offlineBooks()->value(2, OfflineListModel::TipeTextRole).toString(), u"-"_s);
        QCOMPARE(list->offlineBooks()->value(0, OfflineListModel::PagesTextRole).toString(),
                 u"Hal - 1 / 12"_s);
    }

    // Every card names the end of access the collection gave; a row a reader made has only a
    // guessed end and names none.
    void theCardsSayWhenTheAccessEnds() {
        QVERIFY(insertBukuSQLite(bookRow(u"a"_s, u"Ada"_s)).ok());
        QVERIFY(insertBukuSQLite(
                    bookRow(u"b"_s, u"Habis"_s, true, QDateTime(QDate(2020, 3, 8), QTime(7, 5))))
                    .ok());
        auto fromReader = bookRow(u"c"_s, u"Dari pembaca"_s);
        fromReader.tipe = QString();
        QVERIFY(insertBukuSQLite(fromReader).ok());
        auto list = makeList();
        list->setClock([this] { return clock->now(); });
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        const auto *m = list->offlineBooks();
        const auto value = [m](int row, OfflineListModel::Role role) {
            return m->data(m->index(row), role);
        };
        QCOMPARE(titles(m), (QStringList{u"Ada"_s, u"Habis"_s, u"Dari pembaca"_s}));
        QCOMPARE(value(0, OfflineListModel::AccessEndTextRole).toString(),
                 u"Berakhir 1 Jan 2030, 00.00"_s);
        QCOMPARE(value(0, OfflineListModel::AccessEndedRole).toBool(), false);
        QCOMPARE(value(1, OfflineListModel::AccessEndTextRole).toString(), u"Masa pinjam habis"_s);
        QCOMPARE(value(1, OfflineListModel::AccessEndedRole).toBool(), true);
        QCOMPARE(value(2, OfflineListModel::AccessEndTextRole).toString(), QString());
        QCOMPARE(value(2, OfflineListModel::AccessEndedRole).toBool(), false);
    }

    // The card shows the cover the computer holds, and only a file in the cache folder: a
    // path the database names elsewhere (edited, or left by another folder) is not opened.
    void theCardShowsTheCoverOnTheDevice_data() {
        QTest::addColumn<QString>("stored"); // relative to the cache folder; "" for none
        QTest::addColumn<bool>("shown");
        QTest::newRow("cover saved for the book") << u"a.png"_s << true;
        QTest::newRow("no cover path") << QString() << false;
        QTest::newRow("cover not there (yet)") << u"missing.png"_s << false;
        // "{out}": a folder beside the cache folder.
        QTest::newRow("a file outside the folder") << u"../{out}/a.png"_s << false;
        QTest::newRow("a link out of the folder") << u"link.png"_s << false;
        QTest::newRow("a folder, not a file") << u"sub"_s << false;
    }
    void theCardShowsTheCoverOnTheDevice() {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        QTemporaryDir outside;
        const auto writeFile = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("PNG") == 3;
        };
        QVERIFY(writeFile(cache->filePath(u"a.png"_s)));
        QVERIFY(writeFile(outside.filePath(u"a.png"_s)));
        QVERIFY(QFile::link(outside.filePath(u"a.png"_s), cache->filePath(u"link.png"_s)));
        stored.replace(u"{out}"_s, QFileInfo(outside.path()).fileName());
        // The file out there is real: it is its place that keeps it off the card.
        if (stored.startsWith(u".."_s))
            QVERIFY(QFile::exists(cache->filePath(stored)));
        QVERIFY(QDir(cache->path()).mkpath(u"sub"_s));
        auto row = bookRow(u"a"_s, u"Ada"_s);
        if (!stored.isEmpty())
            row.assetSampulPath = cache->path() + u"/"_s + stored;
        QVERIFY(insertBukuSQLite(row).ok());
        registry->session()->setCacheFolder(cache->path());

        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        const QUrl cover = list->offlineBooks()->value(0, OfflineListModel::CoverFileRole).toUrl();
        QCOMPARE(cover.isEmpty(), !shown);
        if (shown) {
            QCOMPARE(cover,
                     QUrl::fromLocalFile(QFileInfo(cache->filePath(stored)).canonicalFilePath()));
            // The sheet shows the same cover.
            QCOMPARE(list->offlineBooks()->sheetArgument(0).value(u"coverFile"_s).toUrl(), cover);
        }
    }

    void withoutAStoredMemberTheListIsEmpty() {
        QVERIFY(insertBukuSQLite(bookRow(u"a"_s, u"Ada"_s)).ok());
        prefs.reset();
        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        QVERIFY(list->offlineBooks()->isEmpty());
    }

    void theSearchMatchesTheTitleAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("capital") << u"Kancil"_s << QStringList{u"Kisah Kancil"_s};
        QTest::newRow("lower") << u"kancil"_s << QStringList{u"kancil pintar"_s};
        QTest::newRow("part") << u"anci"_s << QStringList{u"Kisah Kancil"_s, u"kancil pintar"_s};
        QTest::newRow("none") << u"Gajah"_s << QStringList();
        QTest::newRow("empty") << QString()
                               << QStringList{u"Kisah Kancil"_s, u"kancil pintar"_s, u"Buaya"_s};
    }
    void theSearchMatchesTheTitleAsTyped() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        for (const auto &[id, judul] :
             {std::pair{u"a"_s, u"Kisah Kancil"_s}, std::pair{u"b"_s, u"kancil pintar"_s},
              std::pair{u"c"_s, u"Buaya"_s}})
            QVERIFY(insertBukuSQLite(bookRow(id, judul)).ok());
        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        list->search(u"x"_s);
        list->search(text);
        QTRY_COMPARE(titles(list->offlineBooks()), shown);
        QCOMPARE(list->searchText(), text);
    }

    void theSearchFieldClosesWhenEmpty() {
        auto list = makeList();
        list->onSearch();
        QVERIFY(list->isSearchOpen());
        list->search(u"a"_s);
        list->closeSearch();
        QCOMPARE(list->searchText(), QString());
        QVERIFY(list->isSearchOpen());
        list->closeSearch();
        QVERIFY(!list->isSearchOpen());
    }

    // A field closed with the app bar's button takes its search with it.
    void closingTheSearchShowsEveryBook() {
        for (const auto &[id, judul] :
             {std::pair{u"a"_s, u"Kisah Kancil"_s}, std::pair{u"b"_s, u"Buaya"_s}})
            QVERIFY(insertBukuSQLite(bookRow(id, judul)).ok());
        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        list->onSearch();
        list->search(u"Buaya"_s);
        QTRY_COMPARE(titles(list->offlineBooks()), QStringList{u"Buaya"_s});

        list->onSearch();
        QVERIFY(!list->isSearchOpen());
        QCOMPARE(list->searchText(), QString());
        QTRY_COMPARE(titles(list->offlineBooks()).size(), 2);
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        QCOMPARE(titles(list->offlineBooks()).size(), 2);
    }

    // The reader opens the file on the device, saves the furthest page 2 seconds after it is
    // reached, and the list then shows it; no request goes out (checked after each test).
    void readingOfflineSavesTheFurthestPage() {
        putBook(u"ba-1"_s);
        registry->lazyPut<OfflinePageController>(std::function<OfflinePageController *()>(
            [this] { return new OfflinePageController(nav.get()); }));
        auto *list = registry->find<OfflinePageController>();
        QTRY_VERIFY(!list->offlineBooks()->isLoading());

        auto c = openReader(u"ba-1"_s);
        QVERIFY(c->hasPdf());
        QCOMPARE(c->viewer()->pageCount(), 12);
        QCOMPARE(c->book()->titleText(), u"Kisah Kancil"_s);
        QCOMPARE(c->book()->pagesText(), u"12 halaman"_s);
        QVERIFY(!c->review()->isOffered());
        QVERIFY(c->modes()->showSearchButton());

        QSignalSpy saved(c.get(), &BookReaderController::furthestPageSaved);
        c->viewer()->jumpToPage(9);
        clock->advance(1999);
        QCOMPARE(rowOf(u"ba-1"_s)->lastPageSeen, 1);
        clock->advance(1);
        QCOMPARE(saved.size(), 1);
        const auto row = rowOf(u"ba-1"_s);
        QCOMPARE(row->lastPageSeen, 9);
        QCOMPARE(row->status, u"Belum Selesai"_s);
        QCOMPARE(row->assetBukuPath, std::optional<QString>(cache->path() + u"/ba-1.pdf"_s));
        QTRY_COMPARE(list->offlineBooks()->value(0, OfflineListModel::PagesTextRole).toString(),
                     u"Hal - 9 / 12"_s);

        // The last page finishes the book.
        c->viewer()->jumpToPage(12);
        clock->advance(2000);
        QCOMPARE(rowOf(u"ba-1"_s)->status, u"Selesai Dibaca"_s);
    }

    // Pages read offline are reading time: kept while the service is away, reported once it is
    // back, in order and each once; the page on screen at the close too.
    void pagesReadOfflineAreReportedWhenTheServiceIsBack() {
        putBook(u"ba-1"_s);
        ReadingReports *queue = registry->session()->readingReports();
        queue->setClock(clock.get());
        server->on(kReportPath, Reply::json(200, {{"result", {}}}).endingWith(Reply::Ending::Drop));
        {
            auto c = openReader(u"ba-1"_s);
            clock->advance(8000);
            c->viewer()->jumpToPage(2);
            QTRY_VERIFY(!queue->isSending());
            clock->advance(6000);
            c->viewer()->jumpToPage(3);
            QTRY_VERIFY(!queue->isSending());
            clock->advance(5000);
            c->onClose();
        }
        QTRY_VERIFY(!queue->isSending());
        QCOMPARE(queue->waiting(u"u-1"_s), 3);
        const qsizetype tried = server->requestsTo(kReportPath).size();
        QVERIFY(tried >= 1);

        server->on(kReportPath, Reply::json(200, {{"result", {}}}));
        clock->advance(ReadingReports::kLongestRetryMs);
        QTRY_COMPARE(queue->waiting(u"u-1"_s), 0);
        const auto sent = server->requestsTo(kReportPath).mid(tried);
        QCOMPARE(sent.size(), 3);
        QList<std::pair<int, int>> pages;
        for (const auto &r : sent) {
            const auto body = r.json();
            QCOMPARE(body["bukuId"], "ba-1");
            pages.append({body["durasiHalaman"][0]["halaman"].get<int>(),
                          body["durasiHalaman"][0]["durasi"].get<int>()});
        }
        QCOMPARE(pages, (QList<std::pair<int, int>>{{1, 8}, {2, 6}, {3, 5}}));
        QCoro::waitFor(queue->sendQueued());
        QCOMPARE(server->requestsTo(kReportPath).size(), tried + 3);
    }

    // Leaving the reader before the 2 seconds are up saves at once.
    void leavingSavesWhatIsPending() {
        putBook(u"ba-1"_s);
        auto c = openReader(u"ba-1"_s);
        c->viewer()->jumpToPage(7);
        clock->advance(500);
        c->onClose();
        QCOMPARE(rowOf(u"ba-1"_s)->lastPageSeen, 7);
    }

    // What was read offline is where every reader opens next time, and a synchronisation of
    // the collection keeps it.
    void pagesReadOfflineAreNotLost() {
        putBook(u"ba-1"_s);
        {
            auto c = openReader(u"ba-1"_s);
            c->viewer()->jumpToPage(9);
            clock->advance(2000);
        }
        auto again = openReader(u"ba-1"_s);
        QCOMPARE(again->lastPageSeen(), std::optional(9));
        again->goToLastPageSeen();
        QCOMPARE(again->currentPage(), 9);

        // Back online: the collection synchronises (the same book), then the collection
        // reader opens it.
        ScriptServer online;
        pointApiAt(online.url());
        online.setFallback(
            [](const ScriptServer::Request &) { return Reply::text(200, "PNG", "image/png"); });
        nlohmann::ordered_json entry = entryJson("ba-1");
        online.on("/koleksi/lib-1", page({entry}));
        online.on("/buku-anggota/ba-1",
                  Reply::json(200, {{"result", copyJson("ba-1", "Kisah Kancil", 12)}}));
        auto collection = std::make_unique<CollectionController>(nav.get());
        registry->session()->setStoredLibraryId(u"lib-1"_s);
        registry->session()->setCacheFolder(cache->path());
        QVERIFY(QCoro::waitFor(collection->loadCollections()));
        // The row kept under the copy is now the book's.
        QCOMPARE(rowOf(u"b-ba-1"_s)->lastPageSeen, 9);
        QCOMPARE(rowsOf().size(), 1);

        auto reader = std::make_unique<ReadCollectionController>(nav.get(), clock.get());
        reader->setRouteArgument(QVariantMap{
            {u"bukuId"_s, u"b-ba-1"_s}, {u"asset"_s, u"ba-1"_s}, {u"type"_s, u"collection"_s}});
        reader->setCacheFolder(cache->path());
        QCoro::waitFor(reader->open());
        QVERIFY(reader->hasPdf());
        QCOMPARE(reader->lastPageSeen(), std::optional(9));
        // The PDF was on the device already, under the copy's name; it is the book's now.
        QVERIFY(online.requestsTo("/asset/pdf-ba-1").isEmpty());
        QCOMPARE(filesIn(cache->path(), u"*.pdf"_s), QStringList{u"b-ba-1.pdf"_s});
        QCOMPARE(rowOf(u"b-ba-1"_s)->assetBukuPath,
                 std::optional<QString>(cache->path() + u"/b-ba-1.pdf"_s));
        pointApiAt(server->url());
    }

    void starsStayInTheLocalDatabase() {
        putBook(u"ba-1"_s);
        auto c = openReader(u"ba-1"_s);
        c->viewer()->jumpToPage(4);
        c->stars()->onStarChanged();
        QCOMPARE(c->stars()->pages(), QList<int>{4});
        auto stars = getStaredPagesSQLite(u"ba-1"_s, u"u-1"_s);
        QVERIFY(stars.ok());
        QCOMPARE(stars->size(), 1);
        auto again = openReader(u"ba-1"_s);
        QCOMPARE(again->stars()->pages(), QList<int>{4});
    }

    // The platform may have emptied the cache folder: the book is still listed, and the
    // reader says the file is not on the device instead of loading for ever.
    void aMissingFileIsSaidPlainly() {
        QVERIFY(insertBukuSQLite(bookRow(u"ba-1"_s, u"Hilang"_s)).ok());
        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        QCOMPARE(list->offlineBooks()->count(), 1);
        auto c = openReader(u"ba-1"_s);
        QVERIFY(!c->hasPdf());
        QCOMPARE(c->book()->emptyText(), OfflineReadController::kTextNoFile);
        QVERIFY(c->book()->loadError().isEmpty());
    }

    // Nothing to open and nobody to ask: the reader stays at its loading text, with no
    // snack bar of a server that was never asked and no "not found" either.
    void withoutARowOrAMemberTheReaderKeepsLoading_data() {
        QTest::addColumn<bool>("member");
        QTest::newRow("no row") << true;
        QTest::newRow("no member") << false;
    }
    void withoutARowOrAMemberTheReaderKeepsLoading() {
        QFETCH(bool, member);
        if (member) {
            QVERIFY(insertBukuSQLite(bookRow(u"ba-2"_s, u"Lain"_s)).ok());
        } else {
            putBook(u"ba-1"_s);
            prefs.reset();
        }
        const int before = Snackbar::instance()->shownCount();
        auto c = openReader(u"ba-1"_s);
        QVERIFY(!c->hasPdf());
        QVERIFY(!c->book()->hasBook());
        QVERIFY(!c->book()->bookNotFound());
        QCOMPARE(c->book()->emptyText(), OpenedBook::kTextLoading);
        QCOMPARE(Snackbar::instance()->shownCount(), before);
        // No row is written for a book nobody could open.
        QCOMPARE(rowsOf().size(), 1);
        QVERIFY(!rowOf(u"ba-1"_s) || !member);
    }

    void theTimeLeftShowsOnTheLastDay() {
        auto today =
            bookRow(u"ba-1"_s, u"Hari ini"_s, true, clock->now().addSecs(3 * 3600 + 25 * 60));
        QVERIFY(insertBukuSQLite(today).ok());
        QVERIFY(QFile::copy(pdfDir.filePath(u"book.pdf"_s), cache->filePath(u"ba-1.pdf"_s)));
        auto c = openReader(u"ba-1"_s);
        QCOMPARE(c->book()->timeLeftText(), u"3j 25m"_s);
        clock->advance(60000);
        QCOMPARE(c->book()->timeLeftText(), u"3j 24m"_s);

        auto list = makeList();
        list->setClock([this] { return clock->now(); });
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        QCOMPARE(list->offlineBooks()->data(list->offlineBooks()->index(0),
                                            OfflineListModel::ExpiryTextRole),
                 QVariant(u"3j 24m"_s));
    }

    void theBackButtonLeadsToTheSplashAlone() {
        nav->push(Routes::offline);
        // The splash checks the sign-in again: with nobody answering here, the check ends in its
        // error dialog over the splash.
        pointApiAt(unreachableUrl());
        registry->putPermanent(new SplashController(nav.get()));
        auto list = makeList();
        list->back();
        QCOMPARE(nav->names(), QStringList{Routes::splash});
        QTRY_COMPARE(nav->names(), (QStringList{Routes::splash, Routes::splashErrorDialog}));
    }

    void theSheetOpensTheOfflineReader() {
        QVERIFY(insertBukuSQLite(bookRow(u"ba-1"_s, u"Ada"_s)).ok());
        nav->push(Routes::offline);
        auto list = makeList();
        QVERIFY(QCoro::waitFor(list->loadBooks()));
        list->openEntry(0);
        QCOMPARE(nav->currentName(), Routes::offlineReadSheet);
        const QVariantMap sheet = nav->currentArgument().toMap();
        QCOMPARE(sheet.value(u"tipeText"_s).toString(), u"Pinjam"_s);
        list->read(sheet);
        QCOMPARE(nav->names(), (QStringList{Routes::offline, Routes::offlineRead}));
        QCOMPARE(nav->currentArgument().toString(), u"ba-1"_s);
    }
};

QTEST_MAIN(TestOfflineController)
#include "tst_offline_controller.moc"
