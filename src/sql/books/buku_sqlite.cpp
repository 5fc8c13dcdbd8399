#include "sql/books/buku_sqlite.h"

#include "sql/sql_helper.h"

using namespace Qt::StringLiterals;

namespace {
const QString kBookAndMember = u"id_buku = ? and id_user = ?"_s;
}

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
        if (!book)
            return book.failure();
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
    if (rows->isEmpty())
        return std::optional<ModelBukuSql>();
    auto book = ModelBukuSql::fromMap(rows->first());
    if (!book)
        return book.failure();
    return std::optional<ModelBukuSql>(std::move(book).value());
}

DbResult<qint64> insertBukuSQLite(const ModelBukuSql &buku) {
    SQLHelper &helper = sqlHelper();
    return helper.insert({.table = helper.constants.tables.buku, .values = buku.toMap()});
}

DbResult<int> updateBukuSQLite(const QString &idBuku, const QString &idUser,
                               const QVariantMap &values) {
    SQLHelper &helper = sqlHelper();
    return helper.update({.table = helper.constants.tables.buku,
                          .values = values,
                          .where = kBookAndMember,
                          .whereArgs = QVariantList{idBuku, idUser}});
}
