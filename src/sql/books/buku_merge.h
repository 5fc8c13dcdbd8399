#pragma once

#include "sql/db_result.h"
#include "sql/sqlite_db.h"

#include <QString>

// One book of one member is one row. Rows that name the same book twice (a pair of rows of one
// book, or a row filed under the member's copy of the book rather than the book) become one:
// the furthest page, the strongest reading state, the collection's end of access and type, a
// book file that is still on disk; the starred pages follow. Nothing read is lost.
//
// Both work on the connection given, inside the caller's transaction, so that they also serve
// while the file is being upgraded.
namespace BukuMerge {

// Folds the rows of (`fromId`, `idUser`) into the row of (`intoId`, `idUser`); when there is no
// such row, the first of them takes `intoId`. Nothing happens without a row of `fromId`.
DbResult<void> moveInto(sqlite::Database &db, const QString &fromId, const QString &intoId,
                        const QString &idUser);
// Folds every group of rows of one (id_buku, id_user) into its oldest row.
DbResult<void> mergeDuplicates(sqlite::Database &db);

// How strong a reading state is: a merge keeps the strongest.
[[nodiscard]] int statusRank(const QString &status);

} // namespace BukuMerge
