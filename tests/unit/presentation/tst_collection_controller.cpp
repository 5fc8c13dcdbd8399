// The collection against a loopback service and a local database in a temporary folder: the
// synchronisation of the entries into the member's rows and their covers, paging, the type
// filter, the debounced search and its failures, the reading sheet and the time left.
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/collection/collection_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shared/time_left.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace collection_test;

class TestCollectionController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;

    std::unique_ptr<CollectionController> make(const QString &library = u"lib-1"_s) {
        auto c = std::make_unique<CollectionController>(nav.get());
        if (!library.isNull())
            registry->session()->setStoredLibraryId(library);
        registry->session()->setCacheFolder(cache->path());
        return c;
    }
    // The first page and every cover of its new rows.
    static bool load(CollectionController &c, const QString &type = {}) {
        QSignalSpy synced(&c, &CollectionController::synchronized);
        const bool ok = QCoro::waitFor(c.loadCollections(type));
        return ok && (synced.size() > 0 || synced.wait(5000)) && synced.last().at(0).toBool();
    }
    QList<ScriptServer::Request> coverRequests() const {
        QList<ScriptServer::Request> out;
        for (const auto &r : server->requests())
            if (r.path.startsWith("/asset/public/"))
                out << r;
        return out;
    }
    // The value of `key` in what the request asked, brackets percent-encoded or not; a null
    // text when the key is absent.
    static QString queryValue(const ScriptServer::Request &r, const QString &key) {
        for (const auto &[k, v] : r.queryItems().queryItems(QUrl::FullyDecoded))
            if (k == key)
                return v.isNull() ? u""_s : v;
        return {};
    }
    static QString searchOf(const ScriptServer::Request &r) {
        return queryValue(r, u"buku[judul][lke]"_s);
    }
    static QString role(const CollectionListModel *m, int row, const char *name) {
        return m->data(m->index(row), m->roleNames().key(name)).toString();
    }

private slots:
    void init() {
        prefs.reset();
        QVERIFY(storeMember());
        serve(Disk::Fresh);
        navigate();
        server->setFallback([](const ScriptServer::Request &r) {
            if (r.path.startsWith("/asset/public/"))
                return Reply::text(200, "PNG " + r.path, "image/png");
            return message(404, "not scripted");
        });
    }
    void cleanup() { tearDown(); }

    void firstSynchronisationWritesRowsAndCovers() {
        server->on("/koleksi/lib-1", page({entryJson("ba-1"), entryJson("ba-2", "Sewa", nullptr),
                                           entryJson("ba-3", "Beli")}));
        auto c = make();
        QAbstractItemModelTester tester(c->collections());
        QVERIFY(load(*c));

        const auto rows = rowsOf();
        QCOMPARE(rows.size(), 3);
        for (const auto &r : rows) {
            QCOMPARE(r.status, u"Belum Dibaca"_s);
            QCOMPARE(r.lastPageSeen, 1);
            QCOMPARE(r.totalPages, 120);
            QVERIFY(!r.assetBukuPath);
            QCOMPARE(r.assetSampulPath,
                     std::optional<QString>(cache->path() + u"/"_s + r.idBuku + u".png"_s));
            QCOMPARE(r.judul, u"Kisah Kancil"_s);
        }
        QCOMPARE(rowOf(u"b-ba-1"_s)->expired.toText(), u"2030-01-01T10:00:00.000Z"_s);
        QCOMPARE(rowOf(u"b-ba-1"_s)->tipe, u"Pinjam"_s);
        QCOMPARE(rowOf(u"b-ba-3"_s)->tipe, u"Beli"_s);
        // No end of access from the service: a week from now.
        const qint64 ahead =
            QDateTime::currentDateTime().secsTo(rowOf(u"b-ba-2"_s)->expired.dateTime);
        QVERIFY2(ahead > 604800 - 60 && ahead <= 604800, qPrintable(QString::number(ahead)));

        QCOMPARE(filesIn(cache->path(), u"*.png"_s),
                 (QStringList{u"b-ba-1.png"_s, u"b-ba-2.png"_s, u"b-ba-3.png"_s}));
        QCOMPARE(coverRequests().size(), 3);
        QCOMPARE(coverRequests().first().path, QByteArray("/asset/public/cov-ba-1"));
        // No book file is fetched here: that waits for the first reading.
        QCOMPARE(filesIn(cache->path(), u"*.pdf"_s), QStringList());

        // The cards carry the rows' reading state.
        QCOMPARE(c->collections()->count(), 3);
        QVERIFY(!c->showPlaceholders());
        QCOMPARE(role(c->collections(), 0, "status"), u"Belum Dibaca"_s);
        QCOMPARE(role(c->collections(), 0, "pagesText"), u"Hal - 1 / 120"_s);
        QCOMPARE(c->collections()->nextPage(), 2);
    }

    // A second synchronisation downloads nothing, refreshes the end of access and the type,
    // keeps the reading state (a page read offline included) and keeps the rows of books that
    // have left the collection.
    void laterSynchronisationsKeepWhatWasRead() {
        server->onSequence(
            "/koleksi/lib-1",
            {page({entryJson("ba-1"), entryJson("ba-2"), entryJson("ba-3")}),
             page({entryJson("ba-1", "Sewa", "2031-02-03T04:05:06.000Z"), entryJson("ba-2")})});
        auto c = make();
        QVERIFY(load(*c));
        const QVariantMap read{
            {BukuColumn::lastPageSeen, 9},
            {BukuColumn::status, u"Belum Selesai"_s},
            {BukuColumn::assetBukuPath, QString(cache->path() + u"/b-ba-1.pdf"_s)}};
        QVERIFY(updateBukuSQLite(u"b-ba-1"_s, u"u-1"_s, read).ok());
        QVERIFY(load(*c));

        QCOMPARE(coverRequests().size(), 3);
        const auto rows = rowsOf();
        QCOMPARE(rows.size(), 3);
        const auto one = rowOf(u"b-ba-1"_s);
        QCOMPARE(one->tipe, u"Sewa"_s);
        QCOMPARE(one->expired.toText(), u"2031-02-03T04:05:06.000Z"_s);
        QCOMPARE(one->lastPageSeen, 9);
        QCOMPARE(one->status, u"Belum Selesai"_s);
        QCOMPARE(one->assetBukuPath, std::optional<QString>(cache->path() + u"/b-ba-1.pdf"_s));
        QVERIFY(rowOf(u"b-ba-3"_s));
        QCOMPARE(c->collections()->count(), 2);
        QCOMPARE(role(c->collections(), 0, "pagesText"), u"Hal - 9 / 120"_s);
        QCOMPARE(role(c->collections(), 0, "status"), u"Belum Selesai"_s);
    }

    // A book first opened from its own screen has its row before the collection knows it, and
    // no cover on the device: the collection fetches it once, and keeps what was read.
    void aRowWrittenByTheReaderGetsItsCover() {
        auto c = make();
        ModelBukuSql fromReader;
        fromReader.idBuku = u"b-ba-1"_s;
        fromReader.idUser = u"u-1"_s;
        fromReader.lastPageSeen = 6;
        fromReader.totalPages = 120;
        fromReader.expired = SqlDateTime(QDateTime(QDate(2029, 1, 1), QTime(0, 0), Qt::UTC));
        fromReader.status = u"Belum Selesai"_s;
        fromReader.assetSampulPath = cache->path() + u"/b-ba-1"_s; // as older versions named it
        fromReader.judul = u"Kisah Kancil"_s;
        fromReader.penulis = u"Ani"_s;
        fromReader.tipe = QString();
        QVERIFY(insertBukuSQLite(fromReader).ok());
        server->on("/koleksi/lib-1", page({entryJson("ba-1")}));

        QVERIFY(load(*c));
        QCOMPARE(coverRequests().size(), 1);
        QCOMPARE(filesIn(cache->path(), u"*.png"_s), QStringList{u"b-ba-1.png"_s});
        const auto row = rowOf(u"b-ba-1"_s);
        QCOMPARE(row->assetSampulPath, std::optional<QString>(cache->path() + u"/b-ba-1.png"_s));
        QCOMPARE(row->lastPageSeen, 6);
        QVERIFY(load(*c));
        QCOMPARE(coverRequests().size(), 1);
    }

    // An entry without its copy names no book: it shows ("-") but is never written, so
    // synchronising again adds nothing.
    void anEntryWithoutACopyIsShownButNotWritten() {
        nlohmann::ordered_json bare = {{"id", "k-x"}, {"tipe", "Pinjam"}};
        server->on("/koleksi/lib-1", page({bare, entryJson("ba-1")}));
        auto c = make();
        QVERIFY(load(*c));
        QVERIFY(load(*c));
        QCOMPARE(rowsOf().size(), 1);
        QCOMPARE(c->collections()->count(), 2);
        QCOMPARE(role(c->collections(), 0, "judul"), u"-"_s);
        QCOMPARE(role(c->collections(), 0, "status"), u"-"_s);
        QCOMPARE(role(c->collections(), 0, "pagesText"), u"Hal - 0 / 0"_s);
    }

    // The same copy twice in one answer makes one row; an id that could name a file outside
    // the cache folder gets its row but no cover.
    void copiesAreWrittenOnceAndNeverOutsideTheCache() {
        auto evil = entryJson("x");
        evil["bukuAnggota"]["id"] = "../../evil";
        evil["bukuId"] = "../../evil";
        server->on("/koleksi/lib-1", page({entryJson("ba-1"), entryJson("ba-1"), evil}));
        auto c = make();
        QVERIFY(load(*c));
        QCOMPARE(rowsOf().size(), 2);
        const auto e = rowOf(u"../../evil"_s);
        QVERIFY(e);
        QVERIFY(!e->assetSampulPath);
        QCOMPARE(coverRequests().size(), 1);
        QCOMPARE(filesIn(cache->path(), u"*"_s), QStringList{u"b-ba-1.png"_s});
    }

    // Rows kept under the member's copy (and a reader's row of the same book) become the book's
    // one row at the synchronisation: the furthest page, the strongest state, the collection's
    // type, the file that is on disk, every star once.
    void rowsKeptUnderTheCopyJoinTheirBook() {
        auto c = make();
        ModelBukuSql fromCollection;
        fromCollection.idBuku = u"ba-1"_s;
        fromCollection.idUser = u"u-1"_s;
        fromCollection.lastPageSeen = 9;
        fromCollection.totalPages = 120;
        fromCollection.expired = SqlDateTime(QDateTime(QDate(2029, 1, 1), QTime(0, 0), Qt::UTC));
        fromCollection.status = u"Belum Selesai"_s;
        fromCollection.assetBukuPath = cache->path() + u"/ba-1.pdf"_s;
        fromCollection.judul = u"Kisah Kancil"_s;
        fromCollection.penulis = u"Ani"_s;
        fromCollection.tipe = u"Pinjam"_s;
        ModelBukuSql fromReader = fromCollection;
        fromReader.idBuku = u"b-ba-1"_s;
        fromReader.lastPageSeen = 3;
        fromReader.pageShown = 2;
        fromReader.assetBukuPath = cache->path() + u"/b-ba-1.pdf"_s; // not on disk
        fromReader.tipe = QString();
        QVERIFY(insertBukuSQLite(fromCollection).ok());
        QVERIFY(insertBukuSQLite(fromReader).ok());
        QVERIFY(insertStaredPageSQLite(5, u"ba-1"_s, u"u-1"_s).ok());
        QVERIFY(insertStaredPageSQLite(5, u"b-ba-1"_s, u"u-1"_s).ok());
        QVERIFY(insertStaredPageSQLite(7, u"ba-1"_s, u"u-1"_s).ok());
        QFile file(cache->path() + u"/ba-1.pdf"_s);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4") > 0);
        file.close();

        server->on("/koleksi/lib-1", page({entryJson("ba-1"), entryJson("ba-2")}));
        QVERIFY(load(*c));
        QCOMPARE(rowsOf().size(), 2);
        QVERIFY(!rowOf(u"ba-1"_s));
        const auto one = rowOf(u"b-ba-1"_s);
        QCOMPARE(one->lastPageSeen, 9);
        QCOMPARE(one->status, u"Belum Selesai"_s);
        QCOMPARE(one->pageShown, std::optional<qint64>(2));
        QCOMPARE(one->tipe, u"Pinjam"_s);
        QCOMPARE(one->expired.toText(), u"2030-01-01T10:00:00.000Z"_s);
        QCOMPARE(one->assetBukuPath, std::optional<QString>(cache->path() + u"/ba-1.pdf"_s));
        QList<qint64> starred;
        // Named: a loop over the value of a temporary result would read freed memory.
        const auto stars = getStaredPagesSQLite(u"b-ba-1"_s, u"u-1"_s);
        QVERIFY(stars.ok());
        for (const auto &star : stars.value())
            starred << star.halaman.value_or(0);
        std::sort(starred.begin(), starred.end());
        QCOMPARE(starred, (QList<qint64>{5, 7}));
        QCOMPARE(getStaredPagesSQLite(u"ba-1"_s, u"u-1"_s)->size(), 0);
        QCOMPARE(role(c->collections(), 0, "pagesText"), u"Hal - 9 / 120"_s);
        QCOMPARE(role(c->collections(), 0, "status"), u"Belum Selesai"_s);
        QCOMPARE(role(c->collections(), 1, "pagesText"), u"Hal - 1 / 120"_s);
    }

    // Many entries are written in one transaction.
    void aLargeCollectionIsSynchronisedWhole() {
        QList<api::koleksi::Payload> entries;
        for (int i = 0; i < 1000; ++i) {
            api::koleksi::Payload p;
            p.tipe = u"Pinjam"_s;
            api::koleksi::BukuAnggota copy;
            copy.id = u"ba-%1"_s.arg(i);
            copy.judul = u"Buku %1"_s.arg(i);
            p.bukuAnggota = copy;
            entries << p;
        }
        auto c = make();
        QVERIFY(QCoro::waitFor(c->synchronizeData(entries)));
        QCOMPARE(rowsOf().size(), 1000);
        QVERIFY(QCoro::waitFor(c->synchronizeData(entries)));
        QCOMPARE(rowsOf().size(), 1000);
        QVERIFY(coverRequests().isEmpty());
    }

    void furtherPagesAdvanceOnlyWhenTheyBringEntries() {
        server->onHandler("/koleksi/lib-1", [](const ScriptServer::Request &r) {
            const QString p = r.queryItems().queryItemValue(u"page"_s);
            if (p.isEmpty())
                return page({entryJson("ba-1")});
            if (p == "2"_L1)
                return page({entryJson("ba-2")});
            return page({});
        });
        auto c = make();
        QVERIFY(load(*c));
        QVERIFY(QCoro::waitFor(c->loadNextPage()));
        QCOMPARE(c->collections()->count(), 2);
        QCOMPARE(c->collections()->nextPage(), 3);
        QTRY_COMPARE(rowsOf().size(), 2);
        QCOMPARE(rowOf(u"b-ba-2"_s)->status, u"Belum Dibaca"_s);
        QCoro::waitFor(c->loadNextPage());
        QCOMPARE(c->collections()->nextPage(), 3);
        QCOMPARE(c->collections()->count(), 2);
        QCOMPARE(server->requestsTo("/koleksi/lib-1").last().queryItems().queryItemValue(u"page"_s),
                 u"3"_s);
    }

    // A type other than "Semua Koleksi" goes to the service, and the list keeps only entries of
    // that type whatever the service sends; every entry is still synchronised.
    void theTypeFilterAsksAndFilters() {
        server->on("/koleksi/lib-1",
                   page({entryJson("ba-1", "Pinjam"), entryJson("ba-2", "Sewa")}));
        auto c = make();
        QSignalSpy filterChanged(c.get(), &CollectionController::filterChanged);
        c->onChangeFilter(CollectionController::TypeFilter::Rented);
        QCOMPARE(c->filter(), CollectionController::TypeFilter::Rented);
        QCOMPARE(filterChanged.size(), 1);
        QTRY_VERIFY(!c->collections()->isLoading());
        QCOMPARE(c->collections()->count(), 1);
        QCOMPARE(role(c->collections(), 0, "tipeText"), u"Sewa"_s);
        QCOMPARE(server->requestsTo("/koleksi/lib-1").last().queryItems().queryItemValue(u"tipe"_s),
                 u"Sewa"_s);
        QTRY_COMPARE(rowsOf().size(), 2);

        c->onChangeFilter(CollectionController::TypeFilter::All);
        QTRY_COMPARE(c->collections()->count(), 2);
        QVERIFY(!server->requestsTo("/koleksi/lib-1").last().queryItems().hasQueryItem(u"tipe"_s));
        // A value that is no filter changes nothing.
        c->onChangeFilter(CollectionController::TypeFilter(9));
        QCOMPARE(c->filter(), CollectionController::TypeFilter::All);
    }

    void typingSendsOneSearchAfterThePause() {
        server->on("/koleksi/lib-1", page({entryJson("ba-1")}));
        auto c = make();
        QVERIFY(load(*c));
        server->clearRequests();
        QSignalSpy loading(c->collections(), &PagedListModel::loadingChanged);
        c->search(u"k"_s);
        c->search(u"ka"_s);
        // Still typing: what is due now starts no search (a search without the pause would).
        QCoreApplication::processEvents();
        QVERIFY(c->collections()->isLoading() == false);
        QVERIFY(loading.isEmpty());
        QTRY_COMPARE(server->requestsTo("/koleksi/lib-1").size(), 1);
        QCOMPARE(searchOf(server->requestsTo("/koleksi/lib-1").first()), u"ka"_s);
        // Once that search has ended, it is still the only one.
        QTRY_VERIFY(loading.size() >= 2 && !c->collections()->isLoading());
        QCOMPARE(server->requestsTo("/koleksi/lib-1").size(), 1);

        // Blanks alone are no search.
        c->search(u"  "_s);
        QTRY_COMPARE(server->requestsTo("/koleksi/lib-1").size(), 2);
        QVERIFY(searchOf(server->requestsTo("/koleksi/lib-1").last()).isNull());

        // An emptied field searches at once: no pause to wait for.
        c->search(u"ka"_s);
        c->search(QString());
        QCoreApplication::processEvents();
        QTRY_COMPARE(server->requestsTo("/koleksi/lib-1").size(), 3);
        QVERIFY(searchOf(server->requestsTo("/koleksi/lib-1").last()).isNull());
    }

    // Closing the field drops its search: after a refresh the whole collection shows again.
    void closingTheSearchShowsEveryBook() {
        server->onHandler("/koleksi/lib-1", [](const ScriptServer::Request &r) {
            if (searchOf(r) == "Gajah"_L1)
                return page({});
            return page({entryJson("ba-1"), entryJson("ba-2")});
        });
        auto c = make();
        QVERIFY(load(*c));
        c->onSearch();
        c->search(u"Gajah"_s);
        QTRY_COMPARE(c->collections()->count(), 0);

        c->onSearch();
        QVERIFY(!c->isSearchOpen());
        QCOMPARE(c->searchText(), QString());
        QTRY_COMPARE(c->collections()->count(), 2);
        c->onInit();
        QTRY_COMPARE(c->collections()->count(), 2);
        QVERIFY(searchOf(server->requestsTo("/koleksi/lib-1").last()).isNull());
    }

    // A slow search that a newer one replaced never shows its answer.
    void aNewerSearchReplacesASlowerOne() {
        server->onHandler("/koleksi/lib-1", [](const ScriptServer::Request &r) {
            const QString q = searchOf(r);
            if (q == "lama"_L1)
                return page({entryJson("ba-1"), entryJson("ba-2")}).delayed(400);
            return page({entryJson("ba-3")});
        });
        auto c = make();
        c->search(u"lama"_s);
        QTRY_COMPARE(server->requestsTo("/koleksi/lib-1").size(), 1);
        c->search(u"baru"_s);
        QTRY_COMPARE(c->collections()->count(), 1);
        QTest::qWait(600);
        QCOMPARE(c->collections()->count(), 1);
        QCOMPARE(role(c->collections(), 0, "copyId"), u"ba-3"_s);
    }

    void failuresOfTheFirstPageAreShown_data() {
        QTest::addColumn<bool>("connection");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("server") << false << u"Error 500"_s << u"Rusak"_s;
        QTest::newRow("connection") << true << QString() << u"Terjadi kesalahan koneksi"_s;
    }
    void failuresOfTheFirstPageAreShown() {
        QFETCH(bool, connection);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (connection)
            pointApiAt(unreachableUrl());
        else
            server->on("/koleksi/lib-1", message(500, "Rusak"));
        auto c = make();
        const int before = Snackbar::instance()->shownCount();
        QVERIFY(!QCoro::waitFor(c->loadCollections()));
        QTRY_COMPARE(Snackbar::instance()->shownCount(), before + 1);
        QCOMPARE(Snackbar::instance()->title(), title);
        QCOMPARE(Snackbar::instance()->message(), text);
        QVERIFY(c->showPlaceholders());

        // A failed search says nothing.
        c->search(u"x"_s);
        QTest::qWait(800);
        QCOMPARE(Snackbar::instance()->shownCount(), before + 1);
    }

    // Without a library nothing is asked ("/koleksi/-" would answer for no library at all).
    void nothingIsAskedBeforeTheLibraryIsKnown() {
        server->on("/koleksi/-", page({entryJson("ba-1")}));
        auto c = make(QString());
        QVERIFY(!QCoro::waitFor(c->loadCollections()));
        QVERIFY(server->requests().isEmpty());
        QVERIFY(c->showPlaceholders());
    }

    void theSheetOpensTheCollectionReader() {
        server->on("/koleksi/lib-1", page({entryJson("ba-1")}));
        auto c = make();
        QVERIFY(load(*c));
        nav->push(Routes::home);
        c->openEntry(0);
        QCOMPARE(nav->currentName(), Routes::collectionReadSheet);
        const QVariantMap sheet = nav->currentArgument().toMap();
        QCOMPARE(sheet.value(u"tipeText"_s).toString(), u"Pinjam"_s);
        QCOMPARE(sheet.value(u"pagesText"_s).toString(), u"Hal - 1 / 120"_s);
        QCOMPARE(sheet.value(u"tokenText"_s).toString(), u"Sisa Token Anda 0"_s);
        c->read(sheet);
        QCOMPARE(nav->currentName(), Routes::readCollection);
        QCOMPARE(nav->names(), (QStringList{Routes::home, Routes::readCollection}));
        const QVariantMap arg = nav->currentArgument().toMap();
        QCOMPARE(arg.value(u"bukuId"_s).toString(), u"b-ba-1"_s);
        QCOMPARE(arg.value(u"asset"_s).toString(), u"ba-1"_s);
        QCOMPARE(arg.value(u"type"_s).toString(), u"collection"_s);
    }

    // Under the cover on the last day: the time left. On every card: when the access ends,
    // or that it has.
    void timeLeft_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("end"); // invalid: the entry gives none
        QTest::addColumn<QString>("text");  // empty: not shown
        QTest::addColumn<QString>("endText");
        QTest::addColumn<bool>("ended");
        const QDate day(2024, 5, 1);
        QTest::newRow("1j 20m") << QDateTime(day, QTime(13, 50)) << QDateTime(day, QTime(15, 10))
                                << u"1j 20m"_s << u"Berakhir 1 Mei 2024, 15.10"_s << false;
        QTest::newRow("3j 25m") << QDateTime(day, QTime(8, 0, 30))
                                << QDateTime(day, QTime(11, 25, 59)) << u"3j 25m"_s
                                << u"Berakhir 1 Mei 2024, 11.25"_s << false;
        QTest::newRow("passed") << QDateTime(day, QTime(16, 0)) << QDateTime(day, QTime(15, 10))
                                << u"0j 0m"_s << u"Masa pinjam habis"_s << true;
        QTest::newRow("tomorrow") << QDateTime(day, QTime(13, 50))
                                  << QDateTime(day.addDays(1), QTime(1, 0)) << QString()
                                  << u"Berakhir 2 Mei 2024, 01.00"_s << false;
        QTest::newRow("yesterday")
            << QDateTime(day, QTime(13, 50)) << QDateTime(day.addDays(-1), QTime(23, 0))
            << QString() << u"Masa pinjam habis"_s << true;
        QTest::newRow("next December")
            << QDateTime(day, QTime(13, 50)) << QDateTime(QDate(2024, 12, 20), QTime(14, 30))
            << QString() << u"Berakhir 20 Des 2024, 14.30"_s << false;
        QTest::newRow("no end") << QDateTime(day, QTime(13, 50)) << QDateTime() << QString()
                                << QString() << false;
    }
    void timeLeft() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QFETCH(QString, endText);
        QFETCH(bool, ended);
        if (end.isValid())
            QCOMPARE(TimeLeft::todayText(end, now).value_or(QString()), text);

        const QByteArray endJson = end.toString(Qt::ISODateWithMs).toLatin1();
        server->on(
            "/koleksi/lib-1",
            page({entryJson("ba-1", "Pinjam", end.isValid() ? endJson.constData() : nullptr)}));
        auto c = make();
        c->setClock([now] { return now; });
        QVERIFY(load(*c));
        QCOMPARE(role(c->collections(), 0, "expiryText"), text);
        QCOMPARE(role(c->collections(), 0, "accessEndText"), endText);
        const auto *m = c->collections();
        QCOMPARE(m->data(m->index(0), m->roleNames().key("accessEnded")).toBool(), ended);
    }

    // The clock moving on past the end turns the card's line into the end of access.
    void theCardSaysWhenTheAccessEnds() {
        const QDateTime end(QDate(2024, 5, 1), QTime(15, 10));
        QDateTime now = end.addSecs(-60);
        server->on("/koleksi/lib-1",
                   page({entryJson("ba-1", "Sewa",
                                   end.toString(Qt::ISODateWithMs).toLatin1().constData())}));
        auto c = make();
        c->setClock([&now] { return now; });
        QVERIFY(load(*c));
        QCOMPARE(role(c->collections(), 0, "accessEndText"), u"Berakhir 1 Mei 2024, 15.10"_s);
        QSignalSpy changed(c->collections(), &QAbstractItemModel::dataChanged);
        now = end;
        c->collections()->refreshTimes();
        QCOMPARE(changed.size(), 1);
        const auto roles = changed.first().at(2).value<QList<int>>();
        QVERIFY(roles.contains(CollectionListModel::AccessEndTextRole));
        QVERIFY(roles.contains(CollectionListModel::AccessEndedRole));
        QCOMPARE(role(c->collections(), 0, "accessEndText"), u"Masa pinjam habis"_s);
    }
};

QTEST_MAIN(TestCollectionController)
#include "tst_collection_controller.moc"
