#pragma once

#include "reader/text_matcher.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The text of every page of a book, kept on disk beside its PDF so that a later search (also
// offline, also after a restart) does not extract it again.
//
// What is kept is the text made ready for matching (folded, blanks collapsed, with the tables
// that lead back to the page's own characters), laid out so that a search loads it with one
// read and looks into that buffer as it is; the same text in its own letter case follows, for
// the words read out loud, and is read a page at a time.
//
// A cache file names the size and modification time of the PDF it was made from; when the PDF
// is replaced (downloaded again), the stale text is not used. A file that is cut short or
// damaged is not used either (a checksum covers it), and is written anew by the next search.
namespace BookTextCache {

using Pages = std::vector<std::shared_ptr<const PreparedText>>;

// The text for matching; the pages carry no text in their own letter case.
[[nodiscard]] std::optional<Pages> read(const QString &cachePath, const QString &pdfPath);
// The collapsed text of one page (0-based) in its own letter case.
[[nodiscard]] std::optional<QString> readPage(const QString &cachePath, const QString &pdfPath,
                                              int page);
// Written whole or not at all; every page must be there and keep its own letter case.
bool write(const QString &cachePath, const QString &pdfPath, const Pages &pages);

} // namespace BookTextCache
