/*
 * Keeps the queue of reading reports in the laporan_antrian table, filed per member by id_user,
 * with the table's autoincrement id giving the oldest-first order. Inserts, deletes and the trim
 * go through the shared SQLHelper, which builds the statement and logs its own failures. The
 * oldest-report read, the count and the attempt bump open the connection themselves, because they
 * need ORDER BY with LIMIT, COUNT and the changes() count, and they log through the local
 * logged(). A failed open is passed back unlogged here, since SQLHelper::db has already logged it.
 */
#include "sql/reports/laporan_antrian_sqlite.h"

#include "sql/sql_helper.h"
#include "sql/sql_log.h"
#include "sql/sqlite_db.h"

using namespace Qt::StringLiterals;

namespace {

// Shared WHERE text for the member-scoped statements; the member id is always bound to the
// placeholder, never written into the SQL.
const QString kByUser = u"id_user = ?"_s;

DbResult<sqlite::Database *> openDb() {
    return sqlHelper().db();
}

// Returns the error unchanged so that a caller can log and return it in one expression.
DbError logged(const QString &operation, const DbError &error) {
    qCWarning(lcDb).noquote() << u"Database %1 on %2 failed: %3"_s.arg(
        operation, kLaporanAntrianTable, error.message);
    return error;
}

} // namespace

// Runs as the version 3 upgrade step inside the upgrade transaction; IF NOT EXISTS makes a second
// run harmless.
DbResult<void> createLaporanAntrianTable(sqlite::Database &database) {
    return database.exec(
        u"CREATE TABLE IF NOT EXISTS "_s + kLaporanAntrianTable +
        u" (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, id_user TEXT NOT NULL,"
        u" id_buku TEXT NOT NULL, detik INTEGER NOT NULL, halaman INTEGER NOT NULL,"
        u" waktu TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0)"_s);
}

DbResult<qint64> insertLaporanSQLite(const QueuedReport &report) {
    QVariantMap values;
    values.insert(u"id_user"_s, report.idUser);
    values.insert(u"id_buku"_s, report.idBuku);
    values.insert(u"detik"_s, report.detik);
    values.insert(u"halaman"_s, report.halaman);
    values.insert(u"waktu"_s, report.waktu.toText());
    values.insert(u"attempts"_s, report.attempts);
    // report.id is not inserted: SQLite assigns the next id, which is the value returned.
    return sqlHelper().insert({.table = kLaporanAntrianTable, .values = values});
}

DbResult<std::optional<QueuedReport>> getOldestLaporanSQLite(const QString &idUser) {
    auto db = openDb();
    if (!db)
        return db.failure();
    // AUTOINCREMENT ids only grow and are never reused, so ORDER BY id LIMIT 1 gives the earliest
    // queued report still present.
    auto rows = db.value()->query(u"SELECT * FROM "_s + kLaporanAntrianTable +
                                      u" WHERE id_user = ? ORDER BY id LIMIT 1"_s,
                                  {idUser});
    if (!rows)
        return logged(u"read"_s, rows.failure());
    // No waiting report is a success holding no value, kept apart from a failed read.
    if (rows->isEmpty())
        return std::optional<QueuedReport>();
    const QVariantMap &row = rows->first();
    QueuedReport report;
    report.id = row.value(u"id"_s).toLongLong();
    report.idUser = row.value(u"id_user"_s).toString();
    report.idBuku = row.value(u"id_buku"_s).toString();
    report.detik = row.value(u"detik"_s).toLongLong();
    report.halaman = row.value(u"halaman"_s).toInt();
    report.attempts = row.value(u"attempts"_s).toInt();
    // A time that cannot be read is still the member's reading: it goes out with the time of
    // sending rather than not at all.
    report.waktu = SqlDateTime::fromText(row.value(u"waktu"_s).toString()).value_or(SqlDateTime());
    return std::optional<QueuedReport>(std::move(report));
}

DbResult<int> countLaporanSQLite(const QString &idUser) {
    auto db = openDb();
    if (!db)
        return db.failure();
    auto rows = db.value()->query(
        u"SELECT COUNT(*) AS n FROM "_s + kLaporanAntrianTable + u" WHERE "_s + kByUser, {idUser});
    if (!rows)
        return logged(u"count"_s, rows.failure());
    // COUNT always yields one row; if the list were empty, value(0) would give an empty map and
    // the result would be 0.
    return rows->value(0).value(u"n"_s).toInt();
}

DbResult<int> countAttemptLaporanSQLite(qint64 id) {
    auto db = openDb();
    if (!db)
        return db.failure();
    // The increment is done in SQL, so it counts from the stored value rather than from a copy the
    // caller holds.
    auto done = db.value()->exec(
        u"UPDATE "_s + kLaporanAntrianTable + u" SET attempts = attempts + 1 WHERE id = ?"_s, {id});
    if (!done)
        return logged(u"update"_s, done.failure());
    // This is the number of rows changed, not the new attempts value: 1 when the report exists, 0
    // when it already left the queue.
    return db.value()->changes();
}

DbResult<int> deleteLaporanSQLite(qint64 id) {
    return sqlHelper().remove(
        {.table = kLaporanAntrianTable, .where = u"id = ?"_s, .whereArgs = QVariantList{id}});
}

DbResult<int> deleteLaporanOfUserSQLite(const QString &idUser) {
    return sqlHelper().remove(
        {.table = kLaporanAntrianTable, .where = kByUser, .whereArgs = QVariantList{idUser}});
}

// Example: with ids 1 to 130 and capacity 100, the subquery keeps 31 to 130 and 30 rows go.
// Capacity 0 empties the queue, and a negative LIMIT means no limit in SQLite, so nothing goes.
DbResult<int> trimLaporanSQLite(int capacity) {
    return sqlHelper().remove({.table = kLaporanAntrianTable,
                               .where = u"id NOT IN (SELECT id FROM "_s + kLaporanAntrianTable +
                                        u" ORDER BY id DESC LIMIT ?)"_s,
                               .whereArgs = QVariantList{capacity}});
}
