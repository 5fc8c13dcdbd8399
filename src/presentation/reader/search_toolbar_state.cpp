/*
 * Keeps the toolbar's query and the viewer's search result in step. submit starts a search through
 * the viewer and listens for the result's changes. clearText and cancel drop the query, and,
 * through forgetResult, the result along with the viewer's search. next and previous step through
 * the matches. State changes go out through queryChanged and resultChanged, and what the member
 * did through event.
 */
#include "presentation/reader/search_toolbar_state.h"

using namespace Qt::StringLiterals;

SearchToolbarState::SearchToolbarState(QObject *parent)
    : QObject(parent) {}

SearchToolbarState::~SearchToolbarState() {
    // A search is not kept once the toolbar closes.
    if (m_result && m_viewer)
        m_viewer->clearSearch();
}

void SearchToolbarState::setViewer(PdfViewerController *viewer) {
    if (m_viewer == viewer)
        return;
    m_viewer = viewer;
    emit viewerChanged();
}

bool SearchToolbarState::showSpinner() const {
    return m_running && !(m_result && m_result->isSearchCompleted());
}

bool SearchToolbarState::hasMatch() const {
    return m_result && m_result->hasResult();
}

QString SearchToolbarState::matchText() const {
    if (!hasMatch())
        return {};
    return QString::number(m_result->currentInstanceIndex()) + u" / "_s +
           QString::number(m_result->totalInstanceCount());
}

void SearchToolbarState::changeQuery(const QString &text) {
    if (text == m_query)
        return;
    m_query = text;
    emit queryChanged();
    // Emptying the field still updates query but reports no QueryChanged event.
    if (!m_query.isEmpty())
        emit event(Event::QueryChanged);
}

void SearchToolbarState::submit() {
    if (!m_viewer)
        return;
    // An earlier search is dropped and cleared in the viewer first, so only one result is
    // connected at a time.
    forgetResult();
    m_running = true;
    // Reset so that each submitted search can report NoResultFound once.
    m_reportedNoResult = false;
    m_result = m_viewer->searchText(m_query);
    connect(m_result, &PdfTextSearchResult::changed, this, &SearchToolbarState::onResultChanged);
    emit resultChanged();
    // Run once by hand, so a result already complete when returned is still checked.
    onResultChanged();
}

void SearchToolbarState::onResultChanged() {
    emit resultChanged();
    // changed may fire again after completion; the flag keeps NoResultFound to once per submit.
    if (m_result && !m_result->hasResult() && m_result->isSearchCompleted() &&
        !m_reportedNoResult) {
        m_reportedNoResult = true;
        emit event(Event::NoResultFound);
    }
}

void SearchToolbarState::forgetResult() {
    if (m_result) {
        m_result->disconnect(this);
        if (m_viewer)
            m_viewer->clearSearch();
    }
    m_result = nullptr;
}

void SearchToolbarState::clearText() {
    m_query.clear();
    emit queryChanged();
    forgetResult();
    m_running = false;
    emit resultChanged();
    emit event(Event::TextCleared);
}

void SearchToolbarState::cancel() {
    // The event goes out before anything is cleared, while clearText emits its event only after
    // clearing.
    emit event(Event::SearchCancelled);
    m_running = false;
    m_query.clear();
    emit queryChanged();
    forgetResult();
    emit resultChanged();
}

void SearchToolbarState::next() {
    if (!m_result)
        return;
    m_result->nextInstance();
    emit event(Event::NextInstance);
}

void SearchToolbarState::previous() {
    if (!m_result)
        return;
    m_result->previousInstance();
    emit event(Event::PreviousInstance);
}
