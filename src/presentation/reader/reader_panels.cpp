/*
 * Tracks whether the thumbnail grid and the search-hit list are open, signalling only real
 * changes. A chosen thumbnail's page goes to the jump function when one is set, else straight to
 * the viewer.
 */
#include "presentation/reader/reader_panels.h"

#include "reader/pdf_viewer_controller.h"

ReaderPanels::ReaderPanels(PdfViewerController *viewer, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer) {}

void ReaderPanels::showPage(int page) {
    if (m_jump)
        m_jump(page);
    else if (m_viewer)
        m_viewer->jumpToPage(page);
}

void ReaderPanels::setThumbnailsOpen(bool open) {
    if (open == m_thumbnailsOpen)
        return;
    m_thumbnailsOpen = open;
    emit thumbnailsOpenChanged();
}

void ReaderPanels::setHitsOpen(bool open) {
    if (open == m_hitsOpen)
        return;
    m_hitsOpen = open;
    emit hitsOpenChanged();
}
