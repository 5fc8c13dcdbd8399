/*
 * Holds one search's hits and its cursor for the view. The viewer controller feeds it through
 * addHits() and setCompleted(), while the member moves the cursor with the invokable methods. Once
 * clear() has run, further hits and completion are ignored, so late batches from a stopped search
 * cannot refill it.
 */
#include "reader/pdf_search_result.h"

PdfTextSearchResult::PdfTextSearchResult(QObject *parent)
    : QObject(parent) {}

PdfTextSearchResult::PdfTextSearchResult(const QString &query, QObject *parent)
    : QObject(parent)
    , m_query(query) {}

TextHit PdfTextSearchResult::currentHit() const {
    return m_current > 0 && m_current <= m_hits.size() ? m_hits[m_current - 1] : TextHit{};
}

void PdfTextSearchResult::nextInstance() {
    if (m_hits.isEmpty())
        return;
    // Wraps around: with 3 hits, 3 becomes 3 % 3 + 1 = 1, and 0 (no current hit yet) also becomes
    // 1.
    m_current = m_current % int(m_hits.size()) + 1;
    emit changed();
    emit currentHitChanged();
}

void PdfTextSearchResult::previousInstance() {
    if (m_hits.isEmpty())
        return;
    // Wraps the other way: from 1, or from 0, to the last hit.
    m_current = m_current <= 1 ? int(m_hits.size()) : m_current - 1;
    emit changed();
    emit currentHitChanged();
}

void PdfTextSearchResult::setCurrentInstance(int index) {
    if (index < 1 || index > m_hits.size())
        return;
    // Chosen again, the hit is shown again: the member may have turned away from its page.
    m_current = index;
    emit changed();
    emit currentHitChanged();
}

void PdfTextSearchResult::clear() {
    m_cleared = true;
    m_hits.clear();
    m_current = 0;
    m_completed = false;
    emit changed();
}

void PdfTextSearchResult::addHits(const QList<TextHit> &hits) {
    if (m_cleared || hits.isEmpty())
        return;
    // Only the first batch sets the current hit and emits currentHitChanged(); later batches leave
    // the member's place untouched.
    const bool first = m_hits.isEmpty();
    m_hits += hits;
    if (first)
        m_current = 1;
    emit changed();
    if (first)
        emit currentHitChanged();
}

void PdfTextSearchResult::setCompleted() {
    // Completion is announced once, and never for a cleared result.
    if (m_cleared || m_completed)
        return;
    m_completed = true;
    emit changed();
}
