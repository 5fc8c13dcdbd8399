/*
 * Keeps back and forward lists of the pages left by jumps. jumpTo and searchLeft record the page
 * left, back and forward move pages between the two lists, and a new source in the viewer empties
 * both.
 */
#include "presentation/reader/jump_history.h"

#include "reader/pdf_viewer_controller.h"

#include <utility>

JumpHistory::JumpHistory(PdfViewerController *viewer, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer) {
    if (m_viewer)
        connect(m_viewer, &PdfViewerController::sourceChanged, this, &JumpHistory::clear);
}

void JumpHistory::jumpTo(int page) {
    if (!m_viewer || m_viewer->pageCount() < 1)
        return;
    const int from = m_viewer->currentPage();
    m_viewer->jumpToPage(page);
    // A jump that does not move the viewer, such as one to the page already shown, is not
    // recorded.
    if (m_viewer->currentPage() == from)
        return;
    remember(from);
}

void JumpHistory::remember(int page) {
    m_back.append(page);
    // Only the newest kMaxPlaces pages are kept, and each new place drops the forward list.
    if (m_back.size() > kMaxPlaces)
        m_back.removeFirst();
    m_forward.clear();
    emit changed();
}

void JumpHistory::searchStarted() {
    m_searchStart = m_viewer ? m_viewer->currentPage() : 0;
}

void JumpHistory::searchLeft() {
    const int start = std::exchange(m_searchStart, 0);
    if (m_viewer && start > 0 && m_viewer->currentPage() != start)
        remember(start);
}

bool JumpHistory::back() {
    return travel(m_back, m_forward);
}

bool JumpHistory::forward() {
    return travel(m_forward, m_back);
}

bool JumpHistory::travel(QList<int> &from, QList<int> &to) {
    if (!m_viewer || from.isEmpty())
        return false;
    // The page on screen goes to the other list, so back followed by forward returns to it.
    to.append(m_viewer->currentPage());
    m_viewer->jumpToPage(from.takeLast());
    emit changed();
    return true;
}

void JumpHistory::clear() {
    if (m_back.isEmpty() && m_forward.isEmpty())
        return;
    m_back.clear();
    m_forward.clear();
    emit changed();
}
