/*
 * Prepares page text for case-blind search and finds a query in it. foldAndCollapse folds each
 * UTF-16 unit and turns each run of blanks into one space. PreparedText stores that result with a
 * table of shifts that leads back to the page's own indexes. TextMatcher folds its query the same
 * way, searches the flat text, and maps the two ends of each hit back through originOf().
 */
#include "reader/text_matcher.h"

#include <algorithm>

namespace {

bool isBlank(QChar c) {
    return c.isSpace() || c == QChar(0xFFFE); // pdfium marks some generated breaks with U+FFFE
}

// Folded one UTF-16 unit at a time, so that every character keeps its index.
template <typename Append> void foldAndCollapse(const QString &text, Append &&append) {
    bool blank = false;
    const QChar *data = text.constData();
    for (int i = 0, n = int(text.size()); i < n; ++i) {
        const QChar c = data[i];
        if (isBlank(c)) {
            if (!blank)
                append(u' ', i);
            blank = true;
            continue;
        }
        blank = false;
        append(c.toCaseFolded(), i);
    }
}

} // namespace

PreparedText::PreparedText(const QString &text) {
    auto owned = std::make_shared<Owned>();
    owned->flat.reserve(text.size());
    owned->cased.reserve(text.size());
    const QChar *original = text.constData();
    int skipped = 0;
    foldAndCollapse(text, [&](QChar c, int origin) {
        const int at = int(owned->flat.size());
        // A shift is recorded only when the gap between flat and page index changes: for a, two
        // spaces, b, the a, the space and the b come from 0, 1 and 3, so b at flat index 2 adds
        // {2, 1}.
        if (origin - at != skipped) {
            skipped = origin - at;
            owned->shifts.push_back({at, skipped});
        }
        owned->flat += c;
        owned->cased += c == u' ' ? c : original[origin];
    });
    owned->flat.squeeze();
    owned->cased.squeeze();
    owned->shifts.shrink_to_fit();
    *this = PreparedText(std::move(owned));
}

PreparedText::PreparedText(std::shared_ptr<Owned> owned)
    : m_flat(owned->flat)
    , m_cased(owned->cased)
    , m_shifts(owned->shifts) {
    // Assigned in the body rather than the initializer list: m_keep is declared first, so moving
    // into it there would empty owned before the views are taken from it.
    m_keep = std::move(owned);
}

std::optional<PreparedText> PreparedText::fromParts(QString flat, QString cased,
                                                    std::vector<Shift> shifts) {
    if ((!cased.isEmpty() && cased.size() != flat.size()) || !shiftsAreSound(flat.size(), shifts))
        return std::nullopt;
    auto owned = std::make_shared<Owned>();
    owned->flat = std::move(flat);
    owned->cased = std::move(cased);
    owned->shifts = std::move(shifts);
    return PreparedText(std::move(owned));
}

PreparedText::PreparedText(QStringView flat, std::span<const Shift> shifts,
                           std::shared_ptr<const void> keep)
    : m_keep(std::move(keep))
    , m_flat(flat)
    , m_shifts(shifts) {}

bool PreparedText::shiftsAreSound(qsizetype flatSize, std::span<const Shift> shifts) {
    // Collapsing only ever drops characters: each shift starts further on and skips more.
    qint32 first = -1, skipped = 0;
    for (const Shift &s : shifts) {
        if (s.first <= first || s.first >= flatSize || s.skipped <= skipped ||
            s.skipped > (1 << 28))
            return false;
        first = s.first;
        skipped = s.skipped;
    }
    return true;
}

int PreparedText::originOf(int flatIndex) const {
    const auto after =
        std::upper_bound(m_shifts.begin(), m_shifts.end(), flatIndex,
                         [](int index, const Shift &shift) { return index < shift.first; });
    // upper_bound finds the first shift that starts past flatIndex, and the one before it is in
    // effect; with the single shift {2, 1}, index 1 stays 1 and index 2 becomes 3.
    return flatIndex + (after == m_shifts.begin() ? 0 : std::prev(after)->skipped);
}

TextMatcher::TextMatcher(const QString &query) {
    QString needle;
    foldAndCollapse(query, [&](QChar c, int) { needle += c; });
    if (needle.startsWith(u' '))
        needle.remove(0, 1);
    if (needle.endsWith(u' '))
        needle.chop(1);
    m_needle = needle;
    m_matcher.setPattern(m_needle);
    // A case-sensitive search is enough because the needle and the flat text are both already
    // folded.
    m_matcher.setCaseSensitivity(Qt::CaseSensitive);
}

QList<TextHit> TextMatcher::find(const PreparedText &text, int page) const {
    QList<TextHit> hits;
    const QStringView flat = text.flat();
    if (m_needle.isEmpty() || flat.size() < m_needle.size())
        return hits;
    const int length = int(m_needle.size());
    qsizetype at = 0;
    while ((at = m_matcher.indexIn(flat, at)) >= 0) {
        const int start = text.originOf(int(at));
        // The end comes from the last matched character, so blanks collapsed inside a hit count in
        // its length: a b found in a, two spaces, b starts at 0 and spans 4.
        const int end = text.originOf(int(at) + length - 1) + 1;
        hits.append({page, start, end - start});
        at += length;
    }
    return hits;
}
