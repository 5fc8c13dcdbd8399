/*
 * Reads and writes book rows through the shared SQL helper. Every write runs inside one helper
 * transaction and ends by reading back the rows it touched with readableAfterWrite, so a write
 * that would leave a row ModelBukuSql::fromMap rejects fails the whole transaction. Reading is
 * lenient for the member's list, which skips bad rows, but strict for a single row, which reports
 * the error.
 */
#include "sql/books/buku_sqlite.h"

#include "sql/books/buku_merge.h"
#include "sql/sql_helper.h"
#include "sql/sql_log.h"

using namespace Qt::StringLiterals;

namespace {

// Every caller binds the arguments as (id_buku, id_user), in that order.
const QString kBookAndMember = u"id_buku = ? and id_user = ?"_s;

// The rows `where` selects, each as it would be read: a write that leaves one of them
// unreadable is refused, since an unreadable row is a book the member can no longer open.
DbResult<void> readableAfterWrite(const QString &where, const QVariantList &args) {
    SQLHelper &helper = sqlHelper();
    auto rows =
        helper.read({.table = helper.constants.tables.buku, .where = where, .whereArgs = args});
    if (!rows)
        return rows.failure();
    // The first unreadable row stops the check, and its error becomes the result.
    for (const QVariantMap &row : rows.value()) {
        if (auto book = ModelBukuSql::fromMap(row); !book) {
            const DbError refused{u"The book row would not be readable: "_s + book.error()};
            qCWarning(lcDb).noquote() << u"Refused a write of a book row: "_s + book.error();
            return refused;
        }
    }
    return {};
}

} // namespace

DbResult<QList<ModelBukuSql>> getBukuSQLite(const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    auto rows = helper.read({.table = helper.constants.tables.buku,
                             .where = u"id_user = ?"_s,
                             .whereArgs = QVariantList{idUser}});
    if (!rows)
        return rows.failure();
    QList<ModelBukuSql> books;
    books.reserve(rows->size());
    for (const QVariantMap &row : rows.value()) {
        auto book = ModelBukuSql::fromMap(row);
        if (!book) {
            // One damaged row must not hide the member's whole offline library.
            qCWarning(lcDb).noquote() << u"Skipped an unreadable book row (id %1): %2"_s.arg(
                row.value(u"id"_s).toString(), book.error());
            continue;
        }
        books.append(std::move(book).value());
    }
    return books;
}

DbResult<std::optional<ModelBukuSql>> getOneBukuSQLite(const QString &idBuku,
                                                       const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    auto rows = helper.read({.table = helper.constants.tables.buku,
                             .where = kBookAndMember,
                             .whereArgs = QVariantList{idBuku, idUser}});
    if (!rows)
        return rows.failure();
    // No row is a success with an empty optional, not a failure.
    if (rows->isEmpty())
        return std::optional<ModelBukuSql>();
    auto book = ModelBukuSql::fromMap(rows->first());
    // Only the first row is read, and if it cannot be, the error is returned rather than skipped.
    if (!book)
        return book.failure();
    return std::optional<ModelBukuSql>(std::move(book).value());
}

DbResult<qint64> insertBukuSQLite(const ModelBukuSql &buku) {
    SQLHelper &helper = sqlHelper();
    // This is set inside the transaction lambda and returned only when the transaction succeeded.
    qint64 id = 0;
    auto done = helper.transaction([&]() -> DbResult<void> {
        auto inserted =
            helper.insert({.table = helper.constants.tables.buku, .values = buku.toMap()});
        if (!inserted)
            return inserted.failure();
        id = inserted.value();
        // Reads the new row back by the id SQLite just gave it.
        return readableAfterWrite(u"id = ?"_s, {id});
    });
    if (!done)
        return done.failure();
    return id;
}

DbResult<int> updateBukuSQLite(const QString &idBuku, const QString &idUser,
                               const QVariantMap &values) {
    SQLHelper &helper = sqlHelper();
    int changed = 0;
    auto done = helper.transaction([&]() -> DbResult<void> {
        auto updated = helper.update({.table = helper.constants.tables.buku,
                                      .values = values,
                                      .where = kBookAndMember,
                                      .whereArgs = QVariantList{idBuku, idUser}});
        if (!updated)
            return updated.failure();
        changed = updated.value();
        // When no row matched, nothing was written, so there is nothing to check and 0 is
        // returned.
        return changed == 0 ? DbResult<void>()
                            : readableAfterWrite(kBookAndMember, {idBuku, idUser});
    });
    if (!done)
        return done.failure();
    return changed;
}

DbResult<void> moveBukuSQLite(const QString &fromId, const QString &intoId, const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    // BukuMerge works on the connection itself, so it is obtained first; if that fails, no
    // transaction is started.
    auto database = helper.db();
    if (!database)
        return database.failure();
    return helper.transaction([&]() -> DbResult<void> {
        if (auto moved = BukuMerge::moveInto(*database.value(), fromId, intoId, idUser); !moved)
            return moved;
        // Checks every row now filed under intoId, including rows that were there before the move,
        // so when fromId had no rows this still runs over them.
        return readableAfterWrite(kBookAndMember, {intoId, idUser});
    });
}
