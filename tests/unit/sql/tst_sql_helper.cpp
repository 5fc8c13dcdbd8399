/*
 * Exercises SQLHelper and the book, starred-page and report stores on a real database file in a
 * scoped home folder. The tests cover creating a new file at schema version 3 with exact column
 * layouts, upgrading version-one files while folding duplicate book rows, and leaving newer files
 * alone. They also cover choosing the folder from the platform and environment, retrying after a
 * failed open, reporting damaged files, rolling back transactions, the busy timeout, and returning
 * bad requests as errors. Helpers in the anonymous namespace write old-format files and inspect
 * tables through a second, independent connection. init gives every test a fresh home, and
 * resetForTesting is called where the next operation must open the file again.
 */
#include "log_capture.h"
#include "scoped_database_home.h"
#include "sql/books/buku_sqlite.h"
#include "sql/reports/laporan_antrian_sqlite.h"
#include "sql/sql_helper.h"
#include "sql/sqlite_db.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One column as PRAGMA table_info describes it.
struct Column {
    QString name;
    QString type;
    bool notNull;
    // describe adds a DEFAULT part only when this QVariant is valid, so a column without a default
    // is expected as an empty QVariant. A column with a default carries SQLite's SQL text, quotes
    // included, such as 'Belum Dibaca'.
    QVariant defaultValue;
    bool primaryKey;
};

QList<Column> tableInfo(sqlite::Database &db, const QString &table) {
    QList<Column> columns;
    auto rows = db.query(u"SELECT * FROM pragma_table_info(?) ORDER BY cid"_s, {table});
    if (!rows)
        return columns;
    for (const QVariantMap &r : rows.value())
        columns.append({r[u"name"_s].toString(), r[u"type"_s].toString(),
                        r[u"notnull"_s].toInt() == 1, r[u"dflt_value"_s], r[u"pk"_s].toInt() == 1});
    return columns;
}

// Column defines no comparison, so layouts are compared as one string per table, such as "id
// INTEGER PK NOT NULL, status TEXT DEFAULT 'Belum Dibaca'". A mismatch then shows both whole
// layouts.
QString describe(const QList<Column> &columns) {
    QStringList parts;
    for (const Column &c : columns)
        parts << u"%1 %2%3%4%5"_s.arg(
            c.name, c.type, c.primaryKey ? u" PK"_s : QString(),
            c.notNull ? u" NOT NULL"_s : QString(),
            c.defaultValue.isValid() ? u" DEFAULT "_s + c.defaultValue.toString() : QString());
    return parts.join(u", "_s);
}

// A minimal row: only the two ids and an expiry of now are set, and every other field keeps its
// default.
ModelBukuSql someBook() {
    ModelBukuSql book;
    book.idBuku = u"b"_s;
    book.idUser = u"u"_s;
    book.expired = QDateTime::currentDateTime();
    return book;
}

// Runs every operation of the store once; true when all of them failed with `message`.
bool everyOperationFailsWith(const QString &message) {
    const ModelBukuSql book = someBook();
    // Seven calls, each of which goes through the helper's opening path. localAppDataRule expects
    // two warning lines per call, so its loop count must match the length of this list.
    const QStringList errors = {
        getBukuSQLite(u"u"_s).error(),
        getOneBukuSQLite(u"b"_s, u"u"_s).error(),
        insertBukuSQLite(book).error(),
        updateBukuSQLite(u"b"_s, u"u"_s, {{u"tipe"_s, u"Sewa"_s}}).error(),
        getStaredPagesSQLite(u"b"_s, u"u"_s).error(),
        insertStaredPageSQLite(3, u"b"_s, u"u"_s).error(),
        deleteStaredPageSQLite(3, u"b"_s, u"u"_s).error(),
    };
    return std::all_of(errors.begin(), errors.end(),
                       [&](const QString &e) { return e == message; });
}

// A file as the first version of the app left it: its tables, its version, and `rows` of "buku"
// (column to value) and `stars` of "buku_halaman_bintang" (id_buku, id_user, halaman).
bool writeVersionOneFile(const QString &path, int version, const QList<QVariantMap> &rows,
                         const QList<QVariantList> &stars = {}) {
    // The parent folder is made first so that the file can be created inside the scoped home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto opened = sqlite::Database::open(path);
    if (!opened)
        return false;
    sqlite::Database &db = *opened.value();
    // Recreates the version-one layout, which has no page_shown column and no laporan_antrian
    // table. IF NOT EXISTS lets the function be run again on the same file, and user_version is
    // set to the given number last.
    const QStringList create = {
        u"CREATE TABLE IF NOT EXISTS buku (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        u" id_buku TEXT NOT NULL, id_user TEXT NOT NULL, last_page_seen INTEGER,"
        u" total_pages INTEGER NOT NULL, expired DATE, status TEXT DEFAULT 'Belum Dibaca',"
        u" asset_sampul_path TEXT, asset_buku_path TEXT, judul TEXT NOT NULL,"
        u" penulis TEXT NOT NULL, tipe TEXT NOT NULL)"_s,
        u"CREATE TABLE IF NOT EXISTS buku_halaman_bintang (id INTEGER PRIMARY KEY AUTOINCREMENT"
        u" NOT NULL, id_buku TEXT NOT NULL, id_user TEXT NOT NULL, halaman INTEGER NOT NULL)"_s,
        u"CREATE TABLE IF NOT EXISTS notifikasi (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        u" id_user TEXT NOT NULL, title TEXT, description TEXT, imgPath TEXT, readAt DATE,"
        u" receivedAt DATE)"_s,
        u"PRAGMA user_version = %1"_s.arg(version),
    };
    for (const QString &statement : create) {
        if (!db.exec(statement))
            return false;
    }
    for (const QVariantMap &row : rows) {
        // One "?" per column. A QVariantMap iterates keys() and values() in the same key order, so
        // each value binds to its own column.
        QStringList marks(row.size(), u"?"_s);
        if (!db.exec(u"INSERT INTO buku (%1) VALUES (%2)"_s.arg(row.keys().join(u", "_s),
                                                                marks.join(u", "_s)),
                     row.values()))
            return false;
    }
    // Each star is bound positionally as id_buku, id_user, halaman.
    for (const QVariantList &star : stars) {
        if (!db.exec(u"INSERT INTO buku_halaman_bintang (id_buku, id_user, halaman)"
                     u" VALUES (?, ?, ?)"_s,
                     star))
            return false;
    }
    return true;
}

// An empty tipe selects a local-time expiry in 2026, and a non-empty tipe selects the UTC one in
// 2030. That is how the upgrade test can tell whose expiry survived a merge. An empty bookPath is
// stored as NULL.
QVariantMap versionOneRow(const QString &idBuku, const QString &idUser, qint64 lastPage,
                          const QString &status, const QString &tipe, const QString &bookPath) {
    return {{u"id_buku"_s, idBuku},
            {u"id_user"_s, idUser},
            {u"last_page_seen"_s, lastPage},
            {u"total_pages"_s, 120},
            {u"expired"_s,
             tipe.isEmpty() ? u"2026-01-01T00:00:00.000"_s : u"2030-01-01T10:00:00.000Z"_s},
            {u"status"_s, status},
            {u"asset_sampul_path"_s, QString(u"/covers/"_s + idBuku)},
            {u"asset_buku_path"_s, bookPath.isEmpty() ? QVariant() : QVariant(bookPath)},
            {u"judul"_s, QString(u"Kisah "_s + idBuku)},
            {u"penulis"_s, u"Ani"_s},
            {u"tipe"_s, tipe}};
}

// Opens its own connection and returns -1 when opening or the query fails, a value no file version
// takes.
int userVersion(const QString &path) {
    auto check = sqlite::Database::open(path);
    if (!check)
        return -1;
    auto version = check.value()->query(u"PRAGMA user_version"_s);
    return version ? version->value(0).value(u"user_version"_s).toInt() : -1;
}

} // namespace

Q_DECLARE_METATYPE(Column)
Q_DECLARE_METATYPE(DbPlatform)

class TestSqlHelper : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedDatabaseHome> home;

private slots:
    // A new home for each test, so that no test sees another's database file or folder.
    void init() {
        home = std::make_unique<ScopedDatabaseHome>();
        QVERIFY(home->isValid());
    }
    void cleanup() { home.reset(); }

    void newFileGetsTheLatestSchemaVersion() {
        LogCapture log("toravi.db");
        auto db = sqlHelper().db();
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString path = home->databaseFile();
        // The exact lines in order, so any message added to or removed from the open path changes
        // this test.
        QCOMPARE(log.lines(), QStringList({
                                  u"Database path: "_s + path,
                                  u"Opening database with factory: sqlite::Database"_s,
                                  u"Creating database tables..."_s,
                                  u"Database tables created successfully"_s,
                                  u"Database opened successfully at: "_s + path,
                              }));
        QVERIFY(QFileInfo::exists(path));

        // Looked at from a second, independent connection.
        auto check = sqlite::Database::open(path);
        QVERIFY(check.ok());
        auto version = check.value()->query(u"PRAGMA user_version"_s);
        // Both the file and SQLHelper::schemaVersion must say 3. Raising the schema means changing
        // both expectations.
        QCOMPARE(version->value(0).value(u"user_version"_s).toInt(), 3);
        QCOMPARE(SQLHelper::schemaVersion(), 3);
        auto mode = check.value()->query(u"PRAGMA journal_mode"_s);
        // WAL mode is recorded in the file itself, which is why a second connection reports it.
        QCOMPARE(mode->value(0).value(u"journal_mode"_s).toString(), u"wal"_s);
        auto tables = check.value()->query(
            u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"_s);
        QStringList names;
        for (const QVariantMap &r : tables.value())
            names << r[u"name"_s].toString();
        // Rowid order is creation order. sqlite_sequence follows buku because SQLite creates it
        // with the first AUTOINCREMENT table.
        QCOMPARE(names, QStringList({u"buku"_s, u"sqlite_sequence"_s, u"buku_halaman_bintang"_s,
                                     u"notifikasi"_s, u"laporan_antrian"_s}));
        auto indexes =
            check.value()->query(u"SELECT name FROM sqlite_master WHERE type = 'index'"_s);
        QCOMPARE(indexes->size(), 0);
    }

    void tableColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<Column>>("expected");
        const QVariant none;
        // Every table is expected to start with the same id column: INTEGER, NOT NULL, the primary
        // key, with no default.
        const auto id = Column{u"id"_s, u"INTEGER"_s, true, none, true};
        // page_shown comes last in a new file too, matching the column that the upgrade from
        // version one appends to an old file.
        QTest::newRow("buku") << u"buku"_s
                              << QList<Column>{
                                     id,
                                     {u"id_buku"_s, u"TEXT"_s, true, none, false},
                                     {u"id_user"_s, u"TEXT"_s, true, none, false},
                                     {u"last_page_seen"_s, u"INTEGER"_s, false, none, false},
                                     {u"total_pages"_s, u"INTEGER"_s, true, none, false},
                                     {u"expired"_s, u"DATE"_s, false, none, false},
                                     {u"status"_s, u"TEXT"_s, false, u"'Belum Dibaca'"_s, false},
                                     {u"asset_sampul_path"_s, u"TEXT"_s, false, none, false},
                                     {u"asset_buku_path"_s, u"TEXT"_s, false, none, false},
                                     {u"judul"_s, u"TEXT"_s, true, none, false},
                                     {u"penulis"_s, u"TEXT"_s, true, none, false},
                                     {u"tipe"_s, u"TEXT"_s, true, none, false},
                                     {u"page_shown"_s, u"INTEGER"_s, false, none, false},
                                 };
        QTest::newRow("buku_halaman_bintang")
            << u"buku_halaman_bintang"_s
            << QList<Column>{
                   id,
                   {u"id_buku"_s, u"TEXT"_s, true, none, false},
                   {u"id_user"_s, u"TEXT"_s, true, none, false},
                   {u"halaman"_s, u"INTEGER"_s, true, none, false},
               };
        QTest::newRow("notifikasi") << u"notifikasi"_s
                                    << QList<Column>{
                                           id,
                                           {u"id_user"_s, u"TEXT"_s, true, none, false},
                                           {u"title"_s, u"TEXT"_s, false, none, false},
                                           {u"description"_s, u"TEXT"_s, false, none, false},
                                           {u"imgPath"_s, u"TEXT"_s, false, none, false},
                                           {u"readAt"_s, u"DATE"_s, false, none, false},
                                           {u"receivedAt"_s, u"DATE"_s, false, none, false},
                                       };
        // attempts is the only column here with a numeric default, and dflt_value gives it as the
        // SQL text "0".
        QTest::newRow("laporan_antrian") << u"laporan_antrian"_s
                                         << QList<Column>{
                                                id,
                                                {u"id_user"_s, u"TEXT"_s, true, none, false},
                                                {u"id_buku"_s, u"TEXT"_s, true, none, false},
                                                {u"detik"_s, u"INTEGER"_s, true, none, false},
                                                {u"halaman"_s, u"INTEGER"_s, true, none, false},
                                                {u"waktu"_s, u"TEXT"_s, true, none, false},
                                                {u"attempts"_s, u"INTEGER"_s, true, u"0"_s, false},
                                            };
    }
    void tableColumns() {
        QFETCH(QString, table);
        QFETCH(QList<Column>, expected);
        LogCapture log("toravi.db");
        QVERIFY(sqlHelper().db().ok());
        auto check = sqlite::Database::open(home->databaseFile());
        QVERIFY(check.ok());
        QCOMPARE(describe(tableInfo(*check.value(), table)), describe(expected));
        auto sql = check.value()->query(u"SELECT sql FROM sqlite_master WHERE name = ?"_s, {table});
        QVERIFY(sql->value(0).value(u"sql"_s).toString().contains(
            u"id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"_s));
    }

    // The first block creates the file and stores one star. resetForTesting then closes the
    // connection, so the read below has to open the existing file.
    void existingFileIsOpenedWithoutCreating() {
        {
            LogCapture log("toravi.db");
            QVERIFY(insertStaredPageSQLite(4, u"b"_s, u"u"_s).ok());
        }
        sqlHelper().resetForTesting();
        LogCapture log("toravi.db");
        auto pages = getStaredPagesSQLite(u"b"_s, u"u"_s);
        QVERIFY(pages.ok());
        QCOMPARE(pages->size(), 1);
        QVERIFY(!log.lines().contains(u"Creating database tables..."_s));
        QVERIFY(
            log.lines().contains(u"Database opened successfully at: "_s + home->databaseFile()));
    }

    // A file of the first version opens with every row, the page on screen set to the furthest
    // page, and the pair of rows of one book folded into one: furthest page, strongest state,
    // the collection's end of access and type, the book file that is still on disk.
    void versionOneFileIsUpgraded_data() {
        QTest::addColumn<QString>("firstStatus");
        QTest::addColumn<qint64>("firstPage");
        QTest::addColumn<QString>("secondStatus");
        QTest::addColumn<qint64>("secondPage");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("page");
        // The folded status takes the stronger of the two: "Selesai Dibaca" over "Belum Selesai"
        // over "Belum Dibaca". The page is the larger one. For example, Selesai Dibaca at page 4
        // and Belum Selesai at page 70 fold to Selesai Dibaca at page 70.
        QTest::newRow("read further in the reader's row")
            << u"Belum Selesai"_s << qint64(9) << u"Belum Dibaca"_s << qint64(1)
            << u"Belum Selesai"_s << qint64(9);
        QTest::newRow("read further in the collection's row")
            << u"Belum Dibaca"_s << qint64(1) << u"Belum Selesai"_s << qint64(6)
            << u"Belum Selesai"_s << qint64(6);
        QTest::newRow("finished in one, further in the other")
            << u"Selesai Dibaca"_s << qint64(4) << u"Belum Selesai"_s << qint64(70)
            << u"Selesai Dibaca"_s << qint64(70);
        QTest::newRow("finished in the second")
            << u"Belum Selesai"_s << qint64(119) << u"Selesai Dibaca"_s << qint64(120)
            << u"Selesai Dibaca"_s << qint64(120);
    }
    void versionOneFileIsUpgraded() {
        QFETCH(QString, firstStatus);
        QFETCH(qint64, firstPage);
        QFETCH(QString, secondStatus);
        QFETCH(qint64, secondPage);
        QFETCH(QString, status);
        QFETCH(qint64, page);
        // Only b1.pdf is written to disk. gone.pdf is never created, so the fold must choose the
        // path that still exists.
        QTemporaryDir files;
        const QString kept = files.filePath(u"b1.pdf"_s);
        QFile pdf(kept);
        QVERIFY(pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF-1.4") > 0);
        pdf.close();
        const QString path = home->databaseFile();
        // Two rows share b1 and u1: a reader's row with an empty tipe pointing at the missing
        // file, and a "Pinjam" row pointing at the kept file. b2/u1 and b1/u2 have no partner and
        // must come through unchanged. Each of the two pairs also has one star.
        QVERIFY(writeVersionOneFile(
            path, 1,
            {versionOneRow(u"b1"_s, u"u1"_s, firstPage, firstStatus, QString(),
                           files.filePath(u"gone.pdf"_s)),
             versionOneRow(u"b2"_s, u"u1"_s, 3, u"Belum Selesai"_s, u"Sewa"_s, QString()),
             versionOneRow(u"b1"_s, u"u1"_s, secondPage, secondStatus, u"Pinjam"_s, kept),
             versionOneRow(u"b1"_s, u"u2"_s, 5, u"Belum Selesai"_s, QString(), QString())},
            {{u"b1"_s, u"u1"_s, 4}, {u"b1"_s, u"u2"_s, 8}}));

        LogCapture log("toravi.db");
        QVERIFY(sqlHelper().db().ok());
        // The upgrade announces version 2 yet ends at 3, so the file passes through each step in
        // turn.
        QVERIFY(log.lines().contains(u"Upgrading the database to version 2"_s));
        QVERIFY(!log.lines().contains(u"Creating database tables..."_s));
        QCOMPARE(log.warnings(), QStringList());
        QCOMPARE(userVersion(path), 3);

        const QList<ModelBukuSql> mine = getBukuSQLite(u"u1"_s).value();
        // Three u1 rows become two once the b1 pair is folded.
        QCOMPARE(mine.size(), 2);
        const ModelBukuSql merged = getOneBukuSQLite(u"b1"_s, u"u1"_s)->value();
        QCOMPARE(merged.lastPageSeen, page);
        QCOMPARE(merged.status, status);
        QCOMPARE(merged.pageShown, std::optional<qint64>(page));
        QCOMPARE(merged.tipe, u"Pinjam"_s);
        // The expiry and the tipe both come from the row with a non-empty tipe, so the result is
        // the UTC 2030 value and "Pinjam".
        QCOMPARE(merged.expired.toText(), u"2030-01-01T10:00:00.000Z"_s);
        QCOMPARE(merged.assetBukuPath, std::optional(kept));
        QCOMPARE(merged.assetSampulPath, std::optional(u"/covers/b1"_s));
        QCOMPARE(merged.judul, u"Kisah b1"_s);
        QCOMPARE(merged.totalPages, 120);

        const ModelBukuSql other = getOneBukuSQLite(u"b2"_s, u"u1"_s)->value();
        QCOMPARE(other.lastPageSeen, 3);
        QCOMPARE(other.pageShown, std::optional<qint64>(3));
        QCOMPARE(other.tipe, u"Sewa"_s);
        QCOMPARE(other.assetBukuPath, std::nullopt);
        const ModelBukuSql otherMember = getOneBukuSQLite(u"b1"_s, u"u2"_s)->value();
        QCOMPARE(otherMember.lastPageSeen, 5);
        // A row with an empty tipe and no partner keeps its empty tipe.
        QCOMPARE(otherMember.tipe, QString());
        QCOMPARE(getStaredPagesSQLite(u"b1"_s, u"u1"_s)->size(), 1);
        QCOMPARE(getStaredPagesSQLite(u"b1"_s, u"u2"_s)->size(), 1);

        // Opened again, nothing more happens.
        sqlHelper().resetForTesting();
        LogCapture again("toravi.db");
        QCOMPARE(getBukuSQLite(u"u1"_s)->size(), 2);
        QVERIFY(!again.lines().contains(u"Upgrading the database to version 2"_s));
    }

    // A step that fails leaves the file as it was, at its old version, and says why.
    void failedUpgradeChangesNothing() {
        // The file is written at version 1 with one row. A page_shown column of type TEXT is then
        // added by hand, so the upgrade's own ADD COLUMN for that name fails partway.
        const QString path = home->databaseFile();
        QVERIFY(writeVersionOneFile(
            path, 1, {versionOneRow(u"b1"_s, u"u1"_s, 9, u"Belum Selesai"_s, QString(), {})}));
        {
            // A column of that name already there makes the step fail halfway.
            auto db = sqlite::Database::open(path);
            QVERIFY(db.ok());
            QVERIFY(db.value()->exec(u"ALTER TABLE buku ADD COLUMN page_shown TEXT"_s).ok());
        }
        LogCapture log("toravi.db");
        QVERIFY(!sqlHelper().db().ok());
        QCOMPARE(log.warnings().size(), 1);
        QVERIFY(log.warnings().first().contains(u"page_shown"_s));
        // The failed step leaves both the version number and the row as they were, so the step is
        // applied as a whole or not at all.
        QCOMPARE(userVersion(path), 1);
        auto db = sqlite::Database::open(path);
        QCOMPARE(db.value()->query(u"SELECT last_page_seen FROM buku"_s)->size(), 1);
    }

    // A file a newer app wrote is used as it is.
    void newerFileIsUsedAsItIs() {
        // The file is first made at version 1, given the later page_shown column and marked
        // version 7. The helper is then called again, adding two identical rows while CREATE IF
        // NOT EXISTS leaves the tables alone.
        const QString path = home->databaseFile();
        QVariantMap row = versionOneRow(u"b1"_s, u"u1"_s, 9, u"Belum Selesai"_s, u"Beli"_s, {});
        QVERIFY(writeVersionOneFile(path, 1, {}));
        {
            auto db = sqlite::Database::open(path);
            QVERIFY(db.value()->exec(u"ALTER TABLE buku ADD COLUMN page_shown INTEGER"_s).ok());
            QVERIFY(db.value()->exec(u"PRAGMA user_version = 7"_s).ok());
        }
        QVERIFY(writeVersionOneFile(path, 7, {row, row}));
        LogCapture log("toravi.db");
        // Both duplicate rows are still there, so no folding ran on a file marked newer than the
        // schema.
        QCOMPARE(getBukuSQLite(u"u1"_s)->size(), 2);
        QVERIFY(!log.lines().contains(u"Upgrading the database to version 2"_s));
        QCOMPARE(userVersion(path), 7);
    }

    // A file written before the queue of reading reports existed gains it on opening, and keeps
    // every row it had.
    void anOlderFileGainsTheReportQueue() {
        {
            QVERIFY(insertStaredPageSQLite(4, u"b"_s, u"u"_s).ok());
            sqlHelper().resetForTesting();
            auto old = sqlite::Database::open(home->databaseFile());
            QVERIFY(old.ok());
            QVERIFY(old.value()->exec(u"DROP TABLE laporan_antrian"_s).ok());
            QVERIFY(old.value()->exec(u"PRAGMA user_version = 2"_s).ok());
        }
        QueuedReport report;
        report.idUser = u"u"_s;
        report.idBuku = u"b"_s;
        report.detik = 7;
        report.halaman = 2;
        report.waktu = SqlDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        QVERIFY(insertLaporanSQLite(report).ok());
        QCOMPARE(getStaredPagesSQLite(u"b"_s, u"u"_s)->size(), 1);
        const auto oldest = getOldestLaporanSQLite(u"u"_s);
        QVERIFY(oldest.ok() && oldest.value());
        QCOMPARE(oldest.value()->halaman, 2);
        QCOMPARE(oldest.value()->waktu, report.waktu);
        // The queued report keeps its fields, and attempts starts at its column default of 0.
        QCOMPARE(oldest.value()->attempts, 0);
    }

    // For LOCALAPPDATA, "<unset>" removes it, an empty string sets it empty, and "<temp>" leaves
    // it as the scoped home set it, which the "local" base expects to be home->path(). Windows
    // needs a non-empty LOCALAPPDATA. Other platforms fall back to XDG_DATA_HOME and then to
    // HOME/.local/share.
    void localAppDataRule_data() {
        QTest::addColumn<DbPlatform>("platform");
        QTest::addColumn<QString>("localAppData"); // "<unset>", "" or "<temp>"
        QTest::addColumn<QString>("xdgDataHome");  // "<unset>" or "<temp>"
        QTest::addColumn<QString>("expectedBase"); // "local", "xdg", "home" or "" for the error

        QTest::newRow("windows, unset")
            << DbPlatform::Windows << u"<unset>"_s << u"<temp>"_s << QString();
        QTest::newRow("windows, empty")
            << DbPlatform::Windows << QString() << u"<temp>"_s << QString();
        QTest::newRow("windows, set")
            << DbPlatform::Windows << u"<temp>"_s << u"<temp>"_s << u"local"_s;
        QTest::newRow("other, set")
            << DbPlatform::Other << u"<temp>"_s << u"<temp>"_s << u"local"_s;
        QTest::newRow("other, unset, XDG_DATA_HOME")
            << DbPlatform::Other << u"<unset>"_s << u"<temp>"_s << u"xdg"_s;
        QTest::newRow("other, empty, XDG_DATA_HOME")
            << DbPlatform::Other << QString() << u"<temp>"_s << u"xdg"_s;
        QTest::newRow("other, unset, no XDG_DATA_HOME")
            << DbPlatform::Other << u"<unset>"_s << u"<unset>"_s << u"home"_s;
    }
    void localAppDataRule() {
        QFETCH(DbPlatform, platform);
        QFETCH(QString, localAppData);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expectedBase);

        QTemporaryDir xdg, fakeHome;
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        // The guard puts XDG_DATA_HOME and HOME back however the test ends, including an early
        // return after a failed check.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", oldXdg);
            qputenv("HOME", oldHome);
        });
        if (localAppData == u"<unset>"_s)
            qunsetenv("LOCALAPPDATA");
        else if (localAppData.isEmpty())
            qputenv("LOCALAPPDATA", QByteArray(""));
        if (xdgDataHome == u"<unset>"_s)
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path()));
        qputenv("HOME", QFile::encodeName(fakeHome.path()));
        sqlHelper().setPlatformForTesting(platform);

        LogCapture log("toravi.db");
        // With no usable folder, every operation fails with the same message, and no file or
        // folder appears under the XDG location.
        if (expectedBase.isEmpty()) {
            const QString message = u"LOCALAPPDATA environment variable not found"_s;
            QVERIFY(everyOperationFailsWith(message));
            // Each of the seven attempts tried to open again and said why it could not.
            QStringList expected;
            for (int i = 0; i < 7; ++i)
                expected << u"Error getting database path: "_s + message
                         << u"Error opening database: "_s + message;
            QCOMPARE(log.lines(), expected);
            QVERIFY(!QFileInfo::exists(xdg.path() + u"/Velanto Toravi"_s));
            return;
        }

        // Maps the expected base to a real folder, for example "home" to fakeHome/.local/share.
        const QString base = expectedBase == u"local"_s ? home->path()
                             : expectedBase == u"xdg"_s ? xdg.path()
                                                        : fakeHome.path() + u"/.local/share"_s;
        // The path is compared in native separators, as _getDatabasePath returns it.
        const QString file = QDir::toNativeSeparators(base + u"/Velanto Toravi/toravi.db"_s);
        auto path = sqlHelper()._getDatabasePath();
        QVERIFY2(path.ok(), qPrintable(path.error()));
        QCOMPARE(path.value(), file);
        QVERIFY(log.lines().contains(u"Database path: "_s + file));
        // A real operation makes the folder and the file appear at the expected place.
        QVERIFY(insertStaredPageSQLite(1, u"b"_s, u"u"_s).ok());
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(log.warnings(), QStringList());
    }

    // A failed open is not kept. Once LOCALAPPDATA is set, the very next operation opens the file
    // and succeeds.
    void failedOpenIsTriedAgain() {
        sqlHelper().setPlatformForTesting(DbPlatform::Windows);
        qunsetenv("LOCALAPPDATA");
        LogCapture log("toravi.db");
        QCOMPARE(sqlHelper().db().error(), u"LOCALAPPDATA environment variable not found"_s);

        qputenv("LOCALAPPDATA", QFile::encodeName(home->path()));
        auto id = insertStaredPageSQLite(2, u"b"_s, u"u"_s);
        QVERIFY2(id.ok(), qPrintable(id.error()));
        QVERIFY(
            log.lines().contains(u"Database opened successfully at: "_s + home->databaseFile()));
        QCOMPARE(getStaredPagesSQLite(u"b"_s, u"u"_s)->size(), 1);
    }

    // A plain file where the folder should be makes creating the folder fail. The error is
    // reported once as the path error and once as the open error.
    void folderThatCannotBeMadeIsAnError() {
        // A file where the folder should be.
        QFile blocker(home->path() + u"/Velanto Toravi"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogCapture log("toravi.db");
        auto rows = getBukuSQLite(u"u"_s);
        QVERIFY(!rows.ok());
        QVERIFY(rows.error().startsWith(u"Could not create the folder "_s));
        QCOMPARE(log.warnings(), QStringList({u"Error getting database path: "_s + rows.error(),
                                              u"Error opening database: "_s + rows.error()}));
    }

    void damagedFileIsReported_data() {
        // Offset 0 truncates the file to the garbage alone. 4096 keeps the file and overwrites its
        // second page, which the test treats as the root of buku.
        QTest::addColumn<qint64>("offset"); // where the garbage goes; 0 replaces the whole file
        QTest::addColumn<QString>("error"); // %1: the database file
        QTest::addColumn<QString>("warning");
        QTest::newRow("not a database at all")
            << qint64(0)
            << u"The file %1 is damaged or is not a database (file is not a database)"_s
            << u"Error opening database: "_s;
        // Page 2 is the root of "buku": the file opens, reading the table fails.
        QTest::newRow("a table's page overwritten")
            << qint64(4096) << u"database disk image is malformed"_s
            << u"The database file is damaged: read on buku failed ("_s;
    }
    void damagedFileIsReported() {
        QFETCH(qint64, offset);
        QFETCH(QString, error);
        QFETCH(QString, warning);
        const QByteArray garbage =
            QByteArray("this is not a database, just some bytes\n").repeated(100);
        QVERIFY(QDir().mkpath(home->path() + u"/Velanto Toravi"_s));
        if (offset > 0) {
            LogCapture setup("toravi.db");
            QVERIFY(insertBukuSQLite(someBook()).ok());
            sqlHelper().resetForTesting(); // closing folds the journal back into the file
        }
        QFile file(home->databaseFile());
        // WriteOnly truncates the file, while ReadWrite keeps the bytes around the overwritten
        // range.
        QVERIFY(file.open(offset > 0 ? QIODevice::ReadWrite : QIODevice::WriteOnly));
        QVERIFY(file.seek(offset));
        file.write(garbage);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A snapshot of the damaged bytes, used at the end to show that failing reads wrote
        // nothing back.
        const QByteArray damaged = file.readAll();
        file.close();

        LogCapture log("toravi.db");
        auto rows = getBukuSQLite(u"u"_s);
        QVERIFY(!rows.ok());
        // %1 in the expected error is filled with the database file path.
        QCOMPARE(rows.error(), error.arg(home->databaseFile()));
        QCOMPARE(log.warnings().size(), 1);
        // Only one warning is expected, with the opening or reading prefix of the row, and it
        // carries the returned error text.
        QVERIFY2(log.warnings().first().startsWith(warning), qPrintable(log.warnings().first()));
        QVERIFY(log.warnings().first().contains(rows.error()));
        // Trying again fails the same way without a crash, and the user's file is left as it was.
        QVERIFY(!getBukuSQLite(u"u"_s).ok());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
    }

    void writesAreWholeOrNothing_data() {
        QTest::addColumn<bool>("secondSucceeds");
        QTest::addColumn<int>("expectedRows");
        QTest::newRow("both kept") << true << 2;
        QTest::newRow("second fails, first undone") << false << 0;
    }
    // Both writes run inside one helper transaction. Returning a failure from the lambda must undo
    // the first insert as well, which leaves 0 rows instead of 1.
    void writesAreWholeOrNothing() {
        QFETCH(bool, secondSucceeds);
        QFETCH(int, expectedRows);
        LogCapture log("toravi.db");
        SQLHelper &helper = sqlHelper();
        // The table name comes from the helper's constants, so the raw insert targets the same
        // table as insertStaredPageSQLite.
        const QString table = helper.constants.tables.bukuHalamanBintang;
        auto done = helper.transaction([&]() -> DbResult<void> {
            auto first = insertStaredPageSQLite(1, u"b"_s, u"u"_s);
            if (!first)
                return first.failure();
            // halaman is NOT NULL: leaving it out breaks the second write.
            QVariantMap values{{u"id_buku"_s, u"b"_s}, {u"id_user"_s, u"u"_s}};
            if (secondSucceeds)
                values.insert(u"halaman"_s, 2);
            auto second = helper.insert({.table = table, .values = values});
            if (!second)
                return second.failure();
            return {};
        });
        QCOMPARE(done.ok(), secondSucceeds);
        if (!secondSucceeds)
            QCOMPARE(done.error(), u"NOT NULL constraint failed: buku_halaman_bintang.halaman"_s);
        QCOMPARE(getStaredPagesSQLite(u"b"_s, u"u"_s)->size(), expectedRows);
    }

    // The operations run on the UI thread: a database held by another process may keep the
    // window waiting this long at most before the operation fails.
    void lockedDatabaseIsWaitedForBriefly() {
        auto db = sqlHelper().db();
        QVERIFY(db.ok());
        auto timeout = db.value()->query(u"PRAGMA busy_timeout"_s);
        QVERIFY(timeout.ok());
        const qint64 waited = timeout->first().first().toLongLong();
        QVERIFY2(waited > 0 && waited <= 250, qPrintable(QString::number(waited)));
    }

    // Each bad request must come back as an error value with exactly one warning. Table and column
    // names that contain SQL are reported as unknown names, so the added statement does not run.
    void badRequestsFailAsValues_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("whereArgs");
        QTest::addColumn<QString>("error");

        const QVariantMap none;
        QTest::newRow("read, placeholder without value")
            << u"read"_s << u"buku"_s << none << u"id_user = ?"_s << QVariantList()
            << u"The statement has 1 placeholders but 0 values were given"_s;
        // The whole string, including "; DROP TABLE buku", is reported as the name of one missing
        // table.
        QTest::newRow("read, unknown table")
            << u"read"_s << u"buku; DROP TABLE buku"_s << none << QString() << QVariantList()
            << u"no such table: buku; DROP TABLE buku"_s;
        QTest::newRow("insert, no values") << u"insert"_s << u"buku"_s << none << QString()
                                           << QVariantList() << u"No values to insert"_s;
        QTest::newRow("insert, column name that tries to be SQL")
            << u"insert"_s << u"buku_halaman_bintang"_s
            << QVariantMap{{u"halaman) VALUES (1); DROP TABLE buku; --"_s, 1}} << QString()
            << QVariantList()
            << u"table buku_halaman_bintang has no column named halaman) VALUES (1); DROP TABLE buku; --"_s;
        QTest::newRow("insert, value of a kind SQLite cannot keep")
            << u"insert"_s << u"buku_halaman_bintang"_s
            << QVariantMap{{u"halaman"_s, QVariant::fromValue(QPoint(1, 2))}} << QString()
            << QVariantList() << u"A value of type QPoint cannot be stored"_s;
        QTest::newRow("update, unknown column")
            << u"update"_s << u"buku"_s << QVariantMap{{u"nope"_s, 1}} << u"id_user = ?"_s
            << QVariantList{u"u"_s} << u"no such column: nope"_s;
        QTest::newRow("update, no values") << u"update"_s << u"buku"_s << none << QString()
                                           << QVariantList() << u"No values to update"_s;
    }
    void badRequestsFailAsValues() {
        QFETCH(QString, operation);
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QString, where);
        QFETCH(QVariantList, whereArgs);
        QFETCH(QString, error);

        LogCapture log("toravi.db");
        QVERIFY(sqlHelper().db().ok());
        // Clearing after the open leaves only the warning from the request itself to be counted.
        log.clear();
        // Parts are set only when given, so the "no values" rows reach insert and update with
        // values left unset.
        SQLParam param{.table = table};
        if (!values.isEmpty())
            param.values = values;
        if (!where.isEmpty())
            param.where = where;
        if (!whereArgs.isEmpty())
            param.whereArgs = whereArgs;
        QString actual;
        if (operation == u"read"_s)
            actual = sqlHelper().read(param).error();
        else if (operation == u"insert"_s)
            actual = sqlHelper().insert(param).error();
        else
            actual = sqlHelper().update(param).error();
        QCOMPARE(actual, error);
        QCOMPARE(log.warnings().size(), 1);
        QVERIFY(log.warnings().first().endsWith(error));
        // Nothing was harmed.
        QVERIFY(getBukuSQLite(u"u"_s).ok());
    }
};

QTEST_GUILESS_MAIN(TestSqlHelper)
#include "tst_sql_helper.moc"
