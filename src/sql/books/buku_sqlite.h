#pragma once

#include "sql/books/model_buku_sql.h"
#include "sql/db_result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The member's book rows, in the order SQLite returns them. A row that cannot be read (not one
// this app wrote) is logged and left out rather than failing the whole list.
DbResult<QList<ModelBukuSql>> getBukuSQLite(const QString &idUser);
// The first row of this book and member, or nothing when there is none.
DbResult<std::optional<ModelBukuSql>> getOneBukuSQLite(const QString &idBuku,
                                                       const QString &idUser);
// The id of the new row. A row that could not be read back (no expiry, a required column NULL
// or of the wrong kind) is refused and nothing is written.
DbResult<qint64> insertBukuSQLite(const ModelBukuSql &buku);
// Sets `values` (column name to value, see BukuColumn) in every row of this book and member;
// how many rows changed. Refused, changing nothing, when a changed row could not be read back.
DbResult<int> updateBukuSQLite(const QString &idBuku, const QString &idUser,
                               const QVariantMap &values);
// Files the rows and stars of (`fromId`, `idUser`) under `intoId`, merged with what is there
// (see BukuMerge); one transaction.
DbResult<void> moveBukuSQLite(const QString &fromId, const QString &intoId, const QString &idUser);
