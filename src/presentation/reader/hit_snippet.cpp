/*
 * Builds the one-line snippet around a search hit. cut splits the page's text into the words
 * before the hit, the hit itself and the words after it, each collapsed to single spaces. styled
 * and plain only join those pieces, and styled escapes each piece before adding the bold tags.
 */
#include "presentation/reader/hit_snippet.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Pieces {
    QString before;
    QString hit;
    QString after;
    bool cutBefore = false;
    bool cutAfter = false;
};

// Runs of blanks (line breaks too) become one space and control characters go; a blank at
// either end is kept as one space, since it separates the piece from its neighbour.
QString collapsed(QStringView text) {
    QString out;
    out.reserve(text.size());
    // blank holds a pending space, written only when a visible character follows or at the end, so
    // a run of blanks gives one space.
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    if (blank)
        out += u' ';
    return out;
}

// Example: for a 5-character hit at 100 in a 300-character page, the window starts at 60 and moves
// to just after the first blank from there. It ends at 145, or at the last blank before that.
Pieces cut(const QString &text, int start, int length) {
    const int size = int(text.size());
    // A negative length counts as 0, so the hit may be empty.
    start = std::clamp(start, 0, size);
    const int end = std::clamp(start + std::max(length, 0), start, size);

    int from = std::max(0, start - HitSnippet::kContext);
    if (from > 0) {
        // Start after a blank, unless the words before the hit have none.
        for (int i = from; i < start; ++i)
            if (text[i].isSpace()) {
                from = i + 1;
                break;
            }
    }
    int to = std::min(size, end + HitSnippet::kContext);
    if (to < size) {
        for (int i = to; i > end; --i)
            if (text[i - 1].isSpace()) {
                to = i - 1;
                break;
            }
    }
    Pieces p;
    p.before = collapsed(QStringView(text).mid(from, start - from));
    p.hit = collapsed(QStringView(text).mid(start, end - start));
    p.after = collapsed(QStringView(text).mid(end, to - end));
    // The blanks next to the hit are kept as separators; only the snippet's own outer ends are
    // trimmed.
    if (p.before.startsWith(u' '))
        p.before.remove(0, 1);
    if (p.after.endsWith(u' '))
        p.after.chop(1);
    // The ellipsis appears whenever the window stops short of the page's start or end, even when
    // only blanks were cut.
    p.cutBefore = from > 0;
    p.cutAfter = to < size;
    return p;
}

} // namespace

QString HitSnippet::styled(const QString &pageText, int start, int length) {
    const Pieces p = cut(pageText, start, length);
    return (p.cutBefore ? u"…"_s : QString()) + p.before.toHtmlEscaped() + u"<b>"_s +
           p.hit.toHtmlEscaped() + u"</b>"_s + p.after.toHtmlEscaped() +
           (p.cutAfter ? u"…"_s : QString());
}

QString HitSnippet::plain(const QString &pageText, int start, int length) {
    const Pieces p = cut(pageText, start, length);
    return (p.cutBefore ? u"…"_s : QString()) + p.before + p.hit + p.after +
           (p.cutAfter ? u"…"_s : QString());
}
