#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text of every page of a book, kept on disk beside its PDF so that a later search (also
// offline, also after a restart) does not extract it again.
//
// A cache file names the size and modification time of the PDF it was made from; when the PDF
// is replaced (downloaded again), the stale text is not used.
namespace BookTextCache {

[[nodiscard]] std::optional<QStringList> read(const QString &cachePath, const QString &pdfPath);
// Written whole or not at all.
bool write(const QString &cachePath, const QString &pdfPath, const QStringList &pages);

} // namespace BookTextCache
