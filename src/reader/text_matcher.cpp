#include "reader/text_matcher.h"

#include <QVarLengthArray>

namespace {

bool isBlank(QChar c) {
    return c.isSpace() || c == QChar(0xFFFE); // pdfium marks some generated breaks with U+FFFE
}

} // namespace

TextMatcher::TextMatcher(const QString &query) {
    const QString folded = query.toCaseFolded();
    m_needle.reserve(folded.size());
    bool blank = false;
    for (const QChar c : folded) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !m_needle.isEmpty())
            m_needle += u' ';
        blank = false;
        m_needle += c;
    }
}

QList<TextHit> TextMatcher::find(const QString &text, int page) const {
    QList<TextHit> hits;
    if (m_needle.isEmpty() || text.isEmpty())
        return hits;
    // The page's text, folded and with blanks collapsed, and for each of its characters the
    // index it came from.
    const QString folded = text.toCaseFolded();
    QString flat;
    flat.reserve(folded.size());
    QVarLengthArray<int, 4096> origin;
    origin.reserve(folded.size());
    bool blank = false;
    for (int i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        if (isBlank(c)) {
            if (!blank) {
                flat += u' ';
                origin.append(i);
            }
            blank = true;
            continue;
        }
        blank = false;
        flat += c;
        origin.append(i);
    }
    qsizetype at = 0;
    while ((at = flat.indexOf(m_needle, at)) >= 0) {
        const int start = origin[at];
        const int end = origin[at + m_needle.size() - 1] + 1;
        hits.append({page, start, end - start});
        at += m_needle.size();
    }
    return hits;
}
