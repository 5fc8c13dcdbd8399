/*
 * Keeps the reader's full-screen, searching and no-result flags and moves them in answer to the
 * search button, the search toolbar's events, taps on the viewer and Escape. Search is entered
 * together with full screen, and cancelling it clears both, the no-result cover and the viewer's
 * search. Each private setter emits its signal only on a real change. Setting the sample flag
 * always emits showSearchButtonChanged, because the button depends on both the sample flag and
 * search mode.
 */
#include "presentation/reader/reader_modes.h"

#include "reader/pdf_viewer_controller.h"

ReaderModes::ReaderModes(PdfViewerController *viewer, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer) {}

void ReaderModes::setSample(bool sample) {
    m_isSample = sample;
    emit showSearchButtonChanged();
}

void ReaderModes::startSearch() {
    if (!showSearchButton())
        return;
    setSearching(true);
    setFullScreen(true);
}

void ReaderModes::onSearchEvent(SearchToolbarState::Event kind) {
    switch (kind) {
    case SearchToolbarState::Event::QueryChanged:
    // A new or cleared query hides the no-result cover until a search reports no match again.
    case SearchToolbarState::Event::TextCleared:
        setNoSearchResult(false);
        break;
    case SearchToolbarState::Event::NoResultFound:
        setNoSearchResult(true);
        break;
    case SearchToolbarState::Event::SearchCancelled:
        setSearching(false);
        setFullScreen(false);
        setNoSearchResult(false);
        if (m_viewer)
            m_viewer->clearSearch();
        emit searchLeft();
        break;
    case SearchToolbarState::Event::NextInstance:
    case SearchToolbarState::Event::PreviousInstance:
        break;
    }
}

void ReaderModes::tapAt(double fraction) {
    // Zones of 1 : 2 : 1. For example, 0.25 falls in the middle, 0.2 on the left and 0.75 on the
    // right.
    const bool middle = fraction >= 0.25 && fraction < 0.75;
    if (middle) {
        // In search mode a middle tap does nothing, so search never leaves full screen this way.
        if (!m_isSearching)
            setFullScreen(!m_isFullScreen);
    } else if (!m_isFullScreen) {
        setFullScreen(true);
    } else if (m_viewer) {
        if (fraction < 0.25)
            m_viewer->previousPage();
        else
            m_viewer->nextPage();
    }
}

void ReaderModes::toggleFullScreen() {
    if (!m_isSearching)
        setFullScreen(!m_isFullScreen);
}

bool ReaderModes::leaveModes() {
    if (m_isSearching) {
        // Going through the toolbar's cancel path also clears the viewer's search and emits
        // searchLeft.
        onSearchEvent(SearchToolbarState::Event::SearchCancelled);
        return true;
    }
    if (m_isFullScreen) {
        setFullScreen(false);
        return true;
    }
    return false;
}

void ReaderModes::setFullScreen(bool on) {
    if (on == m_isFullScreen)
        return;
    m_isFullScreen = on;
    emit isFullScreenChanged();
}

void ReaderModes::setSearching(bool on) {
    if (on == m_isSearching)
        return;
    m_isSearching = on;
    emit isSearchingChanged();
    emit showSearchButtonChanged();
}

void ReaderModes::setNoSearchResult(bool on) {
    if (on == m_noSearchResult)
        return;
    m_noSearchResult = on;
    emit noSearchResultChanged();
}
