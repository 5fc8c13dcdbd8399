#pragma once

#include <QString>

#include <optional>

// The page field of the go-to-page dialog.
namespace GoToPageRules {

// The field's text after the member changed it to `text`: kept within the pages the reader
// may show (the sample limit in a sample, `pageCount` otherwise), cleared when it is not a
// whole number. An empty field is left alone. A book whose page count is not known yet (0)
// takes no number: nothing says where it ends.
[[nodiscard]] QString check(const QString &text, int pageCount, bool isSample, int sampleLimit);

// The page to go to, or nothing when the field holds no page number (empty, not a number, 0).
[[nodiscard]] std::optional<int> pageOf(const QString &text);

} // namespace GoToPageRules
