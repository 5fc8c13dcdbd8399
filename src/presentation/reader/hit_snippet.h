#pragma once

#include <QString>

// The words around a search hit as a line of styled text: the hit in bold, about kContext
// characters on each side cut at a blank so no word is halved, "…" where the page goes on, line
// breaks and runs of blanks as one space. The page's text is escaped before the tags go in, so
// a page cannot add markup of its own.
namespace HitSnippet {

inline constexpr int kContext = 40;

// The hit is `length` characters from `start` in `pageText`; out-of-range values are clamped.
[[nodiscard]] QString styled(const QString &pageText, int start, int length);
// The same words without markup, for assistive tools.
[[nodiscard]] QString plain(const QString &pageText, int start, int length);

} // namespace HitSnippet
