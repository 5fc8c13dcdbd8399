/*
 * Tests the SQLite storage of book rows and starred pages through functions that return results
 * with ok(), error() and value(). The tests cover insert, read, update and delete, filtered by
 * book and member, plus conversion of a raw row map through fromMap. Book rows that would not
 * convert back are refused on insert or update and skipped with a warning when a list is read,
 * while a lookup of one book reports the error. Each test gets its own database location and a
 * capture of "toravi.db" warnings. cleanup requires that capture to be empty unless the test
 * failed, so tests that expect warnings must clear it.
 */
#include "log_capture.h"
#include "scoped_database_home.h"
#include "sql/books/buku_sqlite.h"
#include "sql/sql_helper.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Lets QTest data columns and QFETCH carry these model types.
Q_DECLARE_METATYPE(ModelBukuSql)
Q_DECLARE_METATYPE(ModelStaredPagesSql)

namespace {

// Fills every required column with a readable value. The expiry includes milliseconds (123), so
// round trips also check sub-second precision. The book path is not set.
ModelBukuSql book(const QString &idBuku, const QString &idUser, const QString &judul) {
    ModelBukuSql b;
    b.idBuku = idBuku;
    b.idUser = idUser;
    b.lastPageSeen = 1;
    b.totalPages = 120;
    b.expired = QDateTime(QDate(2024, 5, 8), QTime(13, 45, 10, 123));
    b.status = ReadingStatus::belumDibaca;
    b.assetSampulPath = u"/cache/%1.png"_s.arg(idBuku);
    b.judul = judul;
    b.penulis = u"Penulis"_s;
    b.tipe = u"Pinjam"_s;
    return b;
}

// Keeps the order the query returned, so comparisons with it also check row order.
QStringList titles(const QList<ModelBukuSql> &books) {
    QStringList out;
    for (const ModelBukuSql &b : books)
        out << b.judul;
    return out;
}

// A row without a page number shows up as 0.
QList<qint64> pages(const QList<ModelStaredPagesSql> &rows) {
    QList<qint64> out;
    for (const ModelStaredPagesSql &r : rows)
        out << r.halaman.value_or(0);
    return out;
}

// A complete, valid "buku" row as it comes out of SQLite.
QVariantMap fullRow() {
    // A complete row; rowConversion replaces one column at a time to test that column's rule.
    return {
        {u"id"_s, qint64(7)},
        {u"id_buku"_s, u"b1"_s},
        {u"id_user"_s, u"u1"_s},
        {u"last_page_seen"_s, qint64(3)},
        {u"total_pages"_s, qint64(10)},
        {u"expired"_s, u"2024-05-01T13:45:10.123"_s},
        {u"status"_s, u"Belum Selesai"_s},
        {u"asset_sampul_path"_s, u"/c.png"_s},
        {u"asset_buku_path"_s, u"/b.pdf"_s},
        {u"judul"_s, u"Judul"_s},
        {u"penulis"_s, u"Penulis"_s},
        {u"tipe"_s, u"Sewa"_s},
        {u"page_shown"_s, qint64(2)},
    };
}

} // namespace

class TestBukuSqlite : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedDatabaseHome> home;
    // Collects "toravi.db" warnings for the current test; cleanup checks it.
    std::unique_ptr<LogCapture> log;

private slots:
    // A fresh database location per test, which is why the first inserted row gets id 1.
    void init() {
        home = std::make_unique<ScopedDatabaseHome>();
        QVERIFY(home->isValid());
        log = std::make_unique<LogCapture>("toravi.db");
    }
    // The log is dropped before the database home it watched.
    void cleanup() {
        // No operation of a passing test may have logged a failure.
        if (!QTest::currentTestFailed())
            QCOMPARE(log->warnings(), QStringList());
        log.reset();
        home.reset();
    }

    // Rows are filtered by member as well as book: a row owned by another member is invisible.
    // Updates and deletes that match nothing report 0 rows, not an error.
    void memberWithoutRows() {
        QVERIFY(insertBukuSQLite(book(u"b1"_s, u"someone-else"_s, u"A"_s)).ok());
        auto all = getBukuSQLite(u"u1"_s);
        QVERIFY(all.ok());
        QVERIFY(all->isEmpty());
        auto one = getOneBukuSQLite(u"b1"_s, u"u1"_s);
        QVERIFY(one.ok());
        QVERIFY(!one->has_value());
        QCOMPARE(updateBukuSQLite(u"b1"_s, u"u1"_s, {{BukuColumn::tipe, u"Sewa"_s}}).value(), 0);
        QVERIFY(getStaredPagesSQLite(u"b1"_s, u"u1"_s)->isEmpty());
        QCOMPARE(deleteStaredPageSQLite(1, u"b1"_s, u"u1"_s).value(), 0);
    }

    // One row as the reader writes it (both paths, empty type, "Belum Selesai"), and one as
    // synchronisation writes it (UTC expiry, no book path).
    void rowRoundTrip_data() {
        QTest::addColumn<ModelBukuSql>("original");
        ModelBukuSql fromReader = book(u"b1"_s, u"u1"_s, u"Dari Pembaca"_s);
        fromReader.assetBukuPath = u"/cache/b1.pdf"_s;
        fromReader.tipe = QString();
        fromReader.status = ReadingStatus::belumSelesai;
        QTest::newRow("reader row, both paths, empty tipe") << fromReader;
        ModelBukuSql fromSync = book(u"b2"_s, u"u1"_s, u"Dari Koleksi"_s);
        fromSync.expired = SqlDateTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC), 250);
        QTest::newRow("synchronised row, no book path, UTC expiry") << fromSync;
    }
    // The id is 1 because each test starts on a fresh database. Both toMap and operator== must
    // agree with the original.
    void rowRoundTrip() {
        QFETCH(ModelBukuSql, original);
        auto id = insertBukuSQLite(original);
        QVERIFY2(id.ok(), qPrintable(id.error()));
        QCOMPARE(id.value(), qint64(1));
        auto back = getOneBukuSQLite(original.idBuku, original.idUser);
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QVERIFY(back->has_value());
        QCOMPARE(back->value().toMap(), original.toMap());
        QVERIFY(back->value() == original);
    }

    // Two rows share one book and member; a third row belongs to another member.
    void twoRowsForOneBookAndMember() {
        QVERIFY(insertBukuSQLite(book(u"b1"_s, u"u1"_s, u"first"_s)).ok());
        QVERIFY(insertBukuSQLite(book(u"b1"_s, u"u1"_s, u"second"_s)).ok());
        QVERIFY(insertBukuSQLite(book(u"b1"_s, u"u2"_s, u"other member"_s)).ok());

        // getOneBukuSQLite returns the first row inserted for the pair.
        QCOMPARE(getOneBukuSQLite(u"b1"_s, u"u1"_s)->value().judul, u"first"_s);
        QCOMPARE(titles(getBukuSQLite(u"u1"_s).value()), QStringList({u"first"_s, u"second"_s}));

        // The reader's combination of columns, then the synchronisation's.
        auto changed = updateBukuSQLite(u"b1"_s, u"u1"_s,
                                        {{BukuColumn::lastPageSeen, 42},
                                         {BukuColumn::status, ReadingStatus::selesaiDibaca},
                                         {BukuColumn::assetBukuPath, u"/cache/b1.pdf"_s}});
        // One update touches every row of the book and member pair, here 2, and never the other
        // member's.
        QCOMPARE(changed.value(), 2);
        const QDateTime until(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
        QCOMPARE(updateBukuSQLite(u"b1"_s, u"u1"_s,
                                  {{BukuColumn::expired, until}, {BukuColumn::tipe, u"Sewa"_s}})
                     .value(),
                 2);

        const QList<ModelBukuSql> updated = getBukuSQLite(u"u1"_s).value();
        QCOMPARE(updated.size(), 2);
        for (const ModelBukuSql &b : updated) {
            QCOMPARE(b.lastPageSeen, qint64(42));
            QCOMPARE(b.status, QString(ReadingStatus::selesaiDibaca));
            QCOMPARE(b.assetBukuPath, std::optional<QString>(u"/cache/b1.pdf"_s));
            // A UTC expiry is read back as text with three millisecond digits and a "Z" suffix.
            QCOMPARE(b.expired.toText(), u"2025-01-02T03:04:05.006Z"_s);
            QCOMPARE(b.tipe, u"Sewa"_s);
        }
        const ModelBukuSql untouched = getOneBukuSQLite(u"b1"_s, u"u2"_s)->value();
        QCOMPARE(untouched.lastPageSeen, qint64(1));
        QCOMPARE(untouched.tipe, u"Pinjam"_s);
    }

    // The nine required columns each give "Column X is NULL". The two asset paths may be NULL.
    // Type errors follow, where text stands in for a number, a number for text, or a non-ISO
    // string for a date-time.
    void rowConversion_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error"); // empty: the row converts

        const QVariant null;
        for (const char *column : {"id_buku", "id_user", "last_page_seen", "total_pages", "expired",
                                   "status", "judul", "penulis", "tipe"})
            QTest::addRow("%s NULL", column)
                << QString::fromLatin1(column) << null
                << u"Column %1 is NULL"_s.arg(QString::fromLatin1(column));
        QTest::newRow("asset_sampul_path NULL") << u"asset_sampul_path"_s << null << QString();
        QTest::newRow("asset_buku_path NULL") << u"asset_buku_path"_s << null << QString();
        QTest::newRow("last_page_seen as text")
            << u"last_page_seen"_s << QVariant(u"3"_s)
            << u"Column last_page_seen does not hold an integer"_s;
        QTest::newRow("expired not a date-time")
            << u"expired"_s << QVariant(u"next week"_s)
            << u"Column expired does not hold an ISO-8601 date-time"_s;
        QTest::newRow("page_shown as text") << u"page_shown"_s << QVariant(u"2"_s)
                                            << u"Column page_shown does not hold an integer"_s;
        QTest::newRow("judul as a number")
            << u"judul"_s << QVariant(qint64(5)) << u"Column judul does not hold text"_s;
    }
    // Only the listed column differs from the complete row, so any error is that column's.
    void rowConversion() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        QVariantMap row = fullRow();
        row[column] = value;
        auto converted = ModelBukuSql::fromMap(row);
        QCOMPARE(converted.error(), error);
        QCOMPARE(converted.ok(), error.isEmpty());
        if (converted.ok()) {
            const ModelBukuSql &m = converted.value();
            // Only the two asset-path rows convert, and the path that was set to NULL must come
            // back as an empty optional.
            QVERIFY(!(column == u"asset_buku_path"_s ? m.assetBukuPath : m.assetSampulPath));
        }
    }

    // A row the app did not write (here with last_page_seen left NULL) is left out of the list
    // and logged: one bad row must not hide the member's whole offline library.
    void unreadableRowIsLeftOutOfTheList() {
        // Ids follow insertion order: b0 is id 1, b1 (no last_page_seen) is id 2, b2 (bad expiry)
        // is id 3 and b3 is id 4. The warnings below cite ids 2 and 3.
        QVERIFY(insertBukuSQLite(book(u"b0"_s, u"u1"_s, u"Sebelum"_s)).ok());
        auto *db = sqlHelper().db().value();
        QVERIFY(db->exec(u"INSERT INTO buku (id_buku, id_user, total_pages, expired, judul, "
                         u"penulis, tipe) VALUES ('b1', 'u1', 9, '2024-05-01T00:00:00.000', "
                         u"'J', 'P', '')"_s)
                    .ok());
        QVERIFY(db->exec(u"INSERT INTO buku (id_buku, id_user, last_page_seen, total_pages, "
                         u"expired, judul, penulis, tipe) VALUES ('b2', 'u1', 1, 9, 'minggu "
                         u"depan', 'J', 'P', '')"_s)
                    .ok());
        QVERIFY(insertBukuSQLite(book(u"b3"_s, u"u1"_s, u"Sesudah"_s)).ok());

        auto all = getBukuSQLite(u"u1"_s);
        QVERIFY2(all.ok(), qPrintable(all.error()));
        QCOMPARE(titles(all.value()), QStringList({u"Sebelum"_s, u"Sesudah"_s}));
        QCOMPARE(
            log->warnings(),
            QStringList({u"Skipped an unreadable book row (id 2): Column last_page_seen is NULL"_s,
                         u"Skipped an unreadable book row (id 3): Column expired does not "
                         u"hold an ISO-8601 date-time"_s}));
        // Cleared so that cleanup does not fail on the warnings this test expected.
        log->clear();
        // The book itself, asked for by the reader, still reports why it cannot be opened.
        QCOMPARE(getOneBukuSQLite(u"b1"_s, u"u1"_s).error(), u"Column last_page_seen is NULL"_s);
        // The status column took its default.
        QCOMPARE(sqlHelper().read({.table = u"buku"_s})->at(1).value(u"status"_s).toString(),
                 u"Belum Dibaca"_s);
    }

    // What the reader could not read back is never written: the failure comes back at once
    // instead of turning up as a missing book on a later start.
    void unreadableRowIsNotInserted_data() {
        // An expiry that is not set makes the row unconvertible, so the insert is refused.
        QTest::addColumn<ModelBukuSql>("row");
        QTest::addColumn<QString>("error");
        ModelBukuSql noExpiry = book(u"b1"_s, u"u1"_s, u"Tanpa Batas"_s);
        noExpiry.expired = SqlDateTime();
        QTest::newRow("no expiry")
            << noExpiry << u"The book row would not be readable: Column expired is NULL"_s;
        QTest::newRow("readable") << book(u"b1"_s, u"u1"_s, u"Baik"_s) << QString();
    }
    // A refused insert writes nothing, returns the readability error and logs one warning. A
    // readable row leaves exactly one row behind.
    void unreadableRowIsNotInserted() {
        QFETCH(ModelBukuSql, row);
        QFETCH(QString, error);
        auto id = insertBukuSQLite(row);
        QCOMPARE(id.error(), error);
        QCOMPARE(sqlHelper().read({.table = u"buku"_s})->size(), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty()) {
            QCOMPARE(log->warnings().size(), 1);
            QVERIFY(log->warnings().first().startsWith(u"Refused a write of a book row"_s));
            log->clear();
        }
    }

    // Most rows fail the readability check and carry its prefix. A NULL title instead fails with
    // SQLite's own NOT NULL error, without the prefix. Digits given as text are accepted.
    void unreadableUpdateIsRefused_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("error"); // empty: the update is kept
        const QString prefix = u"The book row would not be readable: "_s;
        QTest::newRow("expiry removed")
            << QVariantMap{{BukuColumn::expired, QVariant()}, {BukuColumn::tipe, u"Sewa"_s}}
            << prefix + u"Column expired is NULL"_s;
        QTest::newRow("expiry that is no date")
            << QVariantMap{{BukuColumn::expired, u"next week"_s}}
            << prefix + u"Column expired does not hold an ISO-8601 date-time"_s;
        QTest::newRow("invalid expiry") << QVariantMap{{BukuColumn::expired, QDateTime()}}
                                        << prefix + u"Column expired is NULL"_s;
        QTest::newRow("page removed") << QVariantMap{{BukuColumn::lastPageSeen, QVariant()}}
                                      << prefix + u"Column last_page_seen is NULL"_s;
        QTest::newRow("page as words")
            << QVariantMap{{BukuColumn::lastPageSeen, u"tiga"_s}}
            << prefix + u"Column last_page_seen does not hold an integer"_s;
        QTest::newRow("status removed")
            << QVariantMap{{BukuColumn::status, QVariant()}} << prefix + u"Column status is NULL"_s;
        QTest::newRow("title removed") << QVariantMap{{BukuColumn::judul, QVariant()}}
                                       << u"NOT NULL constraint failed: buku.judul"_s;
        QTest::newRow("synchronised expiry and type")
            << QVariantMap{{BukuColumn::expired,
                            QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC)},
                           {BukuColumn::tipe, u"Sewa"_s}}
            << QString();
        QTest::newRow("page as digits, kept as a number")
            << QVariantMap{{BukuColumn::lastPageSeen, u"12"_s}} << QString();
    }
    // Two rows match the update, so a refusal must leave both as they were: the update applies to
    // all matching rows or to none.
    void unreadableUpdateIsRefused() {
        QFETCH(QVariantMap, values);
        QFETCH(QString, error);
        const ModelBukuSql first = book(u"b1"_s, u"u1"_s, u"Pertama"_s);
        const ModelBukuSql second = book(u"b1"_s, u"u1"_s, u"Kedua"_s);
        QVERIFY(insertBukuSQLite(first).ok());
        QVERIFY(insertBukuSQLite(second).ok());

        auto changed = updateBukuSQLite(u"b1"_s, u"u1"_s, values);
        QCOMPARE(changed.error(), error);
        const QList<ModelBukuSql> rows = getBukuSQLite(u"u1"_s).value();
        QCOMPARE(rows.size(), 2);
        if (error.isEmpty()) {
            QCOMPARE(changed.value(), 2);
            QVERIFY(rows[0] != first);
        } else {
            // Neither row changed.
            QVERIFY(rows[0] == first);
            QVERIFY(rows[1] == second);
            QCOMPARE(log->warnings().size(), 1);
            log->clear();
        }
    }

    // Work that a caller wraps in its own transaction still loses a refused row, even when the
    // caller carries on and commits the rest.
    void refusedRowInsideATransactionIsUndone() {
        // The refused insert must fail inside the lambda, which then carries on. The transaction
        // commits the good book and the star, yet the buku table ends with one row and one refusal
        // is logged.
        ModelBukuSql noExpiry = book(u"b2"_s, u"u1"_s, u"Tanpa Batas"_s);
        noExpiry.expired = SqlDateTime();
        auto done = sqlHelper().transaction([&]() -> DbResult<void> {
            if (auto good = insertBukuSQLite(book(u"b1"_s, u"u1"_s, u"Baik"_s)); !good)
                return good.failure();
            if (insertBukuSQLite(noExpiry).ok())
                return DbError{u"the row without expiry was taken"_s};
            return insertStaredPageSQLite(3, u"b1"_s, u"u1"_s).ok() ? DbResult<void>()
                                                                    : DbError{u"star"_s};
        });
        QVERIFY2(done.ok(), qPrintable(done.error()));
        QCOMPARE(titles(getBukuSQLite(u"u1"_s).value()), QStringList{u"Baik"_s});
        QCOMPARE(sqlHelper().read({.table = u"buku"_s})->size(), 1);
        QCOMPARE(pages(getStaredPagesSQLite(u"b1"_s, u"u1"_s).value()), QList<qint64>{3});
        QCOMPARE(log->warnings().size(), 1);
        log->clear();
    }

    // Duplicates are allowed: starring page 5 twice keeps two rows. Ids start at 1, and a delete
    // removes every matching row for that book and member only.
    void starringAPageTwice() {
        QVERIFY(insertStaredPageSQLite(5, u"b1"_s, u"u1"_s).ok());
        QVERIFY(insertStaredPageSQLite(5, u"b1"_s, u"u1"_s).ok());
        QVERIFY(insertStaredPageSQLite(9, u"b1"_s, u"u1"_s).ok());
        QVERIFY(insertStaredPageSQLite(5, u"b1"_s, u"u2"_s).ok());
        QVERIFY(insertStaredPageSQLite(5, u"b2"_s, u"u1"_s).ok());

        auto rows = getStaredPagesSQLite(u"b1"_s, u"u1"_s);
        QCOMPARE(pages(rows.value()), QList<qint64>({5, 5, 9}));
        const ModelStaredPagesSql first = rows->first();
        QCOMPARE(first, (ModelStaredPagesSql{1, u"b1"_s, u"u1"_s, 5}));

        QCOMPARE(deleteStaredPageSQLite(5, u"b1"_s, u"u1"_s).value(), 2);
        QCOMPARE(pages(getStaredPagesSQLite(u"b1"_s, u"u1"_s).value()), QList<qint64>({9}));
        QCOMPARE(pages(getStaredPagesSQLite(u"b1"_s, u"u2"_s).value()), QList<qint64>({5}));
        QCOMPARE(pages(getStaredPagesSQLite(u"b2"_s, u"u1"_s).value()), QList<qint64>({5}));
    }

    // A row of all NULLs converts to a default-constructed model. Text in halaman is an error. A
    // full model survives the trip through toMap.
    void starredPageConversion_data() {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("error");
        QTest::addColumn<ModelStaredPagesSql>("expected");
        QTest::newRow("all NULL") << QVariantMap{{u"id"_s, QVariant()},
                                                 {u"id_buku"_s, QVariant()},
                                                 {u"id_user"_s, QVariant()},
                                                 {u"halaman"_s, QVariant()}}
                                  << QString() << ModelStaredPagesSql{};
        QTest::newRow("halaman as text")
            << QVariantMap{{u"halaman"_s, u"5"_s}} << u"Column halaman does not hold an integer"_s
            << ModelStaredPagesSql{};
        QTest::newRow("full") << ModelStaredPagesSql{3, u"b"_s, u"u"_s, 12}.toMap() << QString()
                              << ModelStaredPagesSql{3, u"b"_s, u"u"_s, 12};
    }
    // The value is compared only when no error is expected.
    void starredPageConversion() {
        QFETCH(QVariantMap, row);
        QFETCH(QString, error);
        QFETCH(ModelStaredPagesSql, expected);
        auto converted = ModelStaredPagesSql::fromMap(row);
        QCOMPARE(converted.error(), error);
        if (error.isEmpty())
            QVERIFY(converted.value() == expected);
    }
};

// A non-GUI application is enough for database tests.
QTEST_GUILESS_MAIN(TestBukuSqlite)
#include "tst_buku_sqlite.moc"
