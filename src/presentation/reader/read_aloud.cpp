#include "presentation/reader/read_aloud.h"

using namespace Qt::StringLiterals;

ReadAloud::ReadAloud(PageText *page, std::unique_ptr<Speaker> speaker, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_speaker(speaker ? std::move(speaker) : Speaker::system()) {
    connect(m_speaker.get(), &Speaker::stateChanged, this, &ReadAloud::changed);
    if (m_page) {
        connect(m_page, &PageText::textChanged, this, &ReadAloud::speakWhenRead);
        // Whatever turned the page (a key, a swipe, a jump), the voice must not read on about
        // a page that is no longer there.
        connect(m_page, &PageText::viewerChanged, this, &ReadAloud::watchViewer);
        watchViewer();
    }
}

ReadAloud::~ReadAloud() {
    m_speaker->stop();
}

void ReadAloud::watchViewer() {
    stop();
    disconnect(m_pageTurns);
    disconnect(m_bookChanges);
    if (PdfViewerController *viewer = m_page ? m_page->viewer() : nullptr) {
        m_pageTurns =
            connect(viewer, &PdfViewerController::currentPageChanged, this, &ReadAloud::stop);
        m_bookChanges =
            connect(viewer, &PdfViewerController::sourceChanged, this, &ReadAloud::stop);
    }
}

int ReadAloud::currentPage() const {
    const PdfViewerController *viewer = m_page ? m_page->viewer() : nullptr;
    return viewer ? viewer->currentPage() : 0;
}

QString ReadAloud::actionText() const {
    return isActive() ? u"Berhenti Membacakan"_s : u"Bacakan"_s;
}

void ReadAloud::toggle() {
    if (isActive())
        return stop();
    if (!isAvailable() || !m_page || m_page->state() == PageText::NoBook)
        return;
    m_waiting = true;
    m_startedOn = currentPage();
    emit changed();
    speakWhenRead();
}

void ReadAloud::stop() {
    const bool wasActive = isActive();
    m_waiting = false;
    m_speaker->stop();
    if (wasActive)
        emit changed();
}

void ReadAloud::speakWhenRead() {
    if (!m_waiting || !m_page || m_page->state() == PageText::Reading)
        return;
    // The text of the next page may come before the turn reaches stop().
    if (currentPage() != m_startedOn)
        return stop();
    m_waiting = false;
    // A page without words says so, rather than staying silent.
    m_speaker->say(m_page->description());
    emit changed();
}
