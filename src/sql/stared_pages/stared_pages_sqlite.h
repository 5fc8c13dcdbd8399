#pragma once

#include "sql/db_result.h"
#include "sql/stared_pages/model_stared_pages_sql.h"

#include <QList>
#include <QString>

// The starred pages of this book and member, in the order SQLite returns them.
DbResult<QList<ModelStaredPagesSql>> getStaredPagesSQLite(const QString &idBuku,
                                                          const QString &idUser);
// Stars `halaman` (1-based); the id of the new row. Starring a page twice stores two rows.
DbResult<qint64> insertStaredPageSQLite(int halaman, const QString &idBuku, const QString &idUser);
// Removes every star of `halaman`; how many rows went.
DbResult<int> deleteStaredPageSQLite(int halaman, const QString &idBuku, const QString &idUser);
