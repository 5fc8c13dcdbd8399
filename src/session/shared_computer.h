#pragma once

#include "sql/books/model_buku_sql.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A computer shared by a class (a school's computer lab): what a student leaves behind goes
// when the student leaves, so the next student at the same computer finds nothing of theirs.
namespace SharedComputer {

// Whether the application runs in that mode (the "shared-computer" setting).
[[nodiscard]] bool isOn();

// Removes every file that sits directly in the books' cache folder: whole books, samples, their
// extracted text, the collection's covers and downloads left half-way. Folders below it (the
// catalogue's picture cache) stay. How many files could not be removed.
int removeBookFiles(const QString &folder);

// The files of one book row: its PDF, its sample, their text and its cover. How many could not
// be removed.
int removeFilesOf(const ModelBukuSql &row, const QString &folder);

// The rows whose loan or rental ended before `now`.
[[nodiscard]] QList<ModelBukuSql> ended(const QList<ModelBukuSql> &rows, const QDateTime &now);

} // namespace SharedComputer
