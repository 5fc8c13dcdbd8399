#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The page field of the go-to-page dialog.
namespace GoToPageRules {

// The field's text after the member changed it to `text`: kept within the pages the reader
// may show (the sample limit in a sample, `pageCount` otherwise), cleared when it is not a
// whole number. An empty field is left alone. A book whose page count is not known yet (0)
// takes no number: nothing says where it ends.
// A book with printed page numbers (`labels`, one per page, empty when the book has none) also
// takes them: text that is not a number stays while it is the start of one of them ("x" on the
// way to "xii"). A number is always the plain page number.
[[nodiscard]] QString check(const QString &text, int pageCount, bool isSample, int sampleLimit,
                            const QStringList &labels = {});

// The page to go to, or nothing when the field holds neither a page number (empty, not a
// number, 0) nor one of the printed numbers in `labels` (case ignored).
[[nodiscard]] std::optional<int> pageOf(const QString &text, const QStringList &labels = {});

} // namespace GoToPageRules
