// One book borrowed by one member, read in one reader, looked at everywhere else: the catalogue
// reader ("/read"), the collection reader ("/read-collection", which fetches the member's copy)
// and the offline reader all show and advance one furthest page and one reading state, open
// where the member left the book, and share one file; the collection's card and the offline
// library's card show the same. Between the reading and the looking the app is "killed": the
// reader is dropped without being closed and the database connection is opened anew.
#include "../reader/fake_reader_clock.h"
#include "../reader/test_pdf.h"
#include "app/app_setup.h"
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/collection/collection_controller.h"
#include "presentation/offline/offline_page_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "presentation/reader/read_collection_controller.h"
#include "presentation/reader/read_controller.h"
#include "session/session.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QSignalSpy>

using namespace collection_test;

namespace {

enum class Reader { Catalogue, Collection, Offline };

const char *nameOf(Reader r) {
    switch (r) {
    case Reader::Catalogue:
        return "catalogue";
    case Reader::Collection:
        return "collection";
    case Reader::Offline:
        return "offline";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Reader)

class TestReadingAcrossScreens : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    QTemporaryDir pdfDir;
    QByteArray bookPdf; // 12 pages
    std::unique_ptr<FakeReaderClock> clock;

    std::unique_ptr<BookReaderController> openReader(Reader which) {
        std::unique_ptr<BookReaderController> c;
        switch (which) {
        case Reader::Catalogue:
            c = std::make_unique<ReadController>(nav.get(), clock.get());
            c->setRouteArgument(QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, u"read"_s}});
            break;
        case Reader::Collection:
            c = std::make_unique<ReadCollectionController>(nav.get(), clock.get());
            c->setRouteArgument(QVariantMap{
                {u"bukuId"_s, u"b-1"_s}, {u"asset"_s, u"c-1"_s}, {u"type"_s, u"collection"_s}});
            break;
        case Reader::Offline:
            c = std::make_unique<OfflineReadController>(nav.get(), clock.get());
            c->setRouteArgument(u"b-1"_s);
            break;
        }
        c->setCacheFolder(cache->path());
        QCoro::waitFor(c->open());
        return c;
    }
    std::unique_ptr<CollectionController> synchronise() {
        auto c = std::make_unique<CollectionController>(nav.get());
        registry->session()->setStoredLibraryId(u"lib-1"_s);
        registry->session()->setCacheFolder(cache->path());
        QSignalSpy synced(c.get(), &CollectionController::synchronized);
        if (!QCoro::waitFor(c->loadCollections()))
            return nullptr;
        if (synced.isEmpty() && !synced.wait(5000))
            return nullptr;
        return c;
    }
    int downloads() const {
        return int(server->requestsTo("/asset/pdf-1").size() +
                   server->requestsTo("/asset/pdf-c-1").size());
    }
    static QString role(const QAbstractListModel *m, const char *name) {
        return m->data(m->index(0), m->roleNames().key(name)).toString();
    }
    // What a restart of the app leaves: nothing but the files.
    void restart() {
        sqlHelper().resetForTesting();
        registry->session()->localBooks()->setMemberId(QString());
    }

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(writeTestPdf(pdfDir.filePath(u"book.pdf"_s), fillerPages(12)));
        QFile f(pdfDir.filePath(u"book.pdf"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        bookPdf = f.readAll();
    }

    void init() {
        prefs.reset();
        QVERIFY(storeMember());
        serve(Disk::Fresh);
        clock = std::make_unique<FakeReaderClock>();
        navigate();
        server->setFallback([](const ScriptServer::Request &r) {
            if (r.path.startsWith("/asset/public/"))
                return Reply::text(200, "PNG", "image/png");
            return message(404, "not scripted");
        });
        nlohmann::ordered_json entry = entryJson("c-1");
        entry["bukuId"] = "b-1";
        entry["bukuAnggota"] = copyJson("c-1", "Kisah Kancil", 12);
        server->on("/koleksi/lib-1", page({entry}));
        server->on("/buku-anggota/c-1", Reply::json(200, {{"result", entry["bukuAnggota"]}}));
        nlohmann::ordered_json book = {{"id", "b-1"},
                                       {"judul", "Kisah Kancil"},
                                       {"penulis", "Ani"},
                                       {"jumlahHalaman", 12},
                                       {"assetBukuId", "pdf-1"}};
        server->on("/buku/b-1", Reply::json(200, {{"result", book}}));
        server->on("/asset/pdf-1", Reply::text(200, bookPdf, "application/pdf"));
        server->on("/asset/pdf-c-1", Reply::text(200, bookPdf, "application/pdf"));
    }
    void cleanup() { tearDown(); }

    void oneBookOneProgress_data() {
        QTest::addColumn<Reader>("readIn");
        for (Reader r : {Reader::Catalogue, Reader::Collection, Reader::Offline})
            QTest::newRow(nameOf(r)) << r;
    }
    void oneBookOneProgress() {
        QFETCH(Reader, readIn);
        auto collection = synchronise();
        QVERIFY(collection);
        // The offline reader reads what an online visit left on the device.
        if (readIn == Reader::Offline)
            openReader(Reader::Catalogue);

        {
            auto reader = openReader(readIn);
            QVERIFY(reader->hasPdf());
            QCOMPARE(reader->currentPage(), 1);
            reader->viewer()->jumpToPage(7);
            clock->advance(2000);
            reader->viewer()->jumpToPage(5);
            reader->stars()->onStarChanged();
            // Killed: dropped without being closed.
        }
        restart();

        auto rows = getBukuSQLite(u"u-1"_s);
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().idBuku, u"b-1"_s);
        QCOMPARE(rows->first().lastPageSeen, 7);
        QCOMPARE(rows->first().pageShown, std::optional<qint64>(5));
        QCOMPARE(getStaredPagesSQLite(u"b-1"_s, u"u-1"_s)->size(), 1);

        // The cards.
        collection = synchronise();
        QVERIFY(collection);
        QCOMPARE(role(collection->collections(), "pagesText"), u"Hal - 7 / 12"_s);
        QCOMPARE(role(collection->collections(), "status"), u"Belum Selesai"_s);
        OfflinePageController offline(nav.get());
        QVERIFY(QCoro::waitFor(offline.loadBooks()));
        QCOMPARE(offline.offlineBooks()->count(), 1);
        QCOMPARE(role(offline.offlineBooks(), "pagesText"), u"Hal - 7 / 12"_s);
        QCOMPARE(role(offline.offlineBooks(), "status"), u"Belum Selesai"_s);

        // Every reader opens where the member left the book, with its furthest page and star.
        for (Reader other : {Reader::Catalogue, Reader::Collection, Reader::Offline}) {
            auto reader = openReader(other);
            QVERIFY2(reader->hasPdf(), nameOf(other));
            QCOMPARE(reader->currentPage(), 5);
            QCOMPARE(reader->viewer()->currentPage(), 5);
            QCOMPARE(reader->lastPageSeen(), std::optional(7));
            QCOMPARE(reader->stars()->pages(), QList<int>{5});
            reader->goToLastPageSeen();
            QCOMPARE(reader->currentPage(), 7);
            // Left where it was found, for the next reader.
            reader->viewer()->jumpToPage(5);
            reader->onClose();
        }
        // Then the next reading moves the one progress of the book further.
        {
            auto reader = openReader(Reader::Collection);
            QCOMPARE(reader->currentPage(), 5);
            reader->viewer()->lastPage();
            reader->onClose();
        }
        QVERIFY(QCoro::waitFor(offline.loadBooks()));
        QCOMPARE(role(offline.offlineBooks(), "status"), u"Selesai Dibaca"_s);
        QCOMPARE(role(offline.offlineBooks(), "pagesText"), u"Hal - 12 / 12"_s);
        QTRY_COMPARE(role(collection->collections(), "status"), u"Selesai Dibaca"_s);

        QCOMPARE(getBukuSQLite(u"u-1"_s)->size(), 1);
        QCOMPARE(downloads(), 1);
        QCOMPARE(filesIn(cache->path(), u"*.pdf"_s), QStringList{u"b-1.pdf"_s});
    }

    // A book opens at the page last shown, within the book.
    void thePageShownIsKeptWithinTheBook_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("opensAt");
        QTest::newRow("never read") << QVariant() << 1;
        QTest::newRow("inside") << QVariant(9) << 9;
        QTest::newRow("past the end") << QVariant(500) << 12;
        QTest::newRow("before the start") << QVariant(0) << 1;
    }
    void thePageShownIsKeptWithinTheBook() {
        QFETCH(QVariant, stored);
        QFETCH(int, opensAt);
        QVERIFY(synchronise());
        QVERIFY(updateBukuSQLite(u"b-1"_s, u"u-1"_s, {{BukuColumn::pageShown, stored}}).ok());
        auto reader = openReader(Reader::Catalogue);
        QCOMPARE(reader->currentPage(), opensAt);
        QCOMPARE(reader->viewer()->currentPage(), opensAt);
    }
};

QTEST_MAIN(TestReadingAcrossScreens)
#include "tst_reading_across_screens.moc"
