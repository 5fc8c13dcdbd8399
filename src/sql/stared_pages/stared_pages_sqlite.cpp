/*
 * Reads, adds and removes rows of the starred-pages table through the shared SQLHelper, matching
 * rows by book id and user id as bound values, never as text pasted into the SQL.
 */
#include "sql/stared_pages/stared_pages_sqlite.h"

#include "sql/sql_helper.h"

using namespace Qt::StringLiterals;

// One row that fails to convert fails the whole call, and no pages are returned.
DbResult<QList<ModelStaredPagesSql>> getStaredPagesSQLite(const QString &idBuku,
                                                          const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    auto rows = helper.read({.table = helper.constants.tables.bukuHalamanBintang,
                             .where = u"id_buku = ? and id_user = ?"_s,
                             .whereArgs = QVariantList{idBuku, idUser}});
    if (!rows)
        return rows.failure();
    QList<ModelStaredPagesSql> pages;
    // Reserving the row count is enough because each row yields at most one page.
    pages.reserve(rows->size());
    for (const QVariantMap &row : rows.value()) {
        auto page = ModelStaredPagesSql::fromMap(row);
        if (!page)
            return page.failure();
        pages.append(std::move(page).value());
    }
    return pages;
}

DbResult<qint64> insertStaredPageSQLite(int halaman, const QString &idBuku, const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    return helper.insert(
        {.table = helper.constants.tables.bukuHalamanBintang,
         .values =
             QVariantMap{{u"id_buku"_s, idBuku}, {u"id_user"_s, idUser}, {u"halaman"_s, halaman}}});
}

// Every row matching all three values is removed, so duplicates left by repeated inserts all go in
// one call.
DbResult<int> deleteStaredPageSQLite(int halaman, const QString &idBuku, const QString &idUser) {
    SQLHelper &helper = sqlHelper();
    return helper.remove({.table = helper.constants.tables.bukuHalamanBintang,
                          .where = u"id_buku = ? and id_user = ? and halaman = ?"_s,
                          .whereArgs = QVariantList{idBuku, idUser, halaman}});
}
