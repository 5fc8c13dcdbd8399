/*
 * Measures how long the member stays on each page, counting only the time the window is shown, and
 * queues a reading report for stays longer than kReportAfterSeconds. start() begins the first
 * page, pageLeft() closes one page and starts the next, and close() ends the last.
 * setWindowShown() pauses and resumes by shifting the page's start, and a repeating timer
 * refreshes the elapsed time every kTickMs.
 */
#include "presentation/reader/page_clock.h"

#include "session/reading_reports.h"

PageClock::PageClock(ReaderClock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_tickTimer(clock->createTimer()) {
    m_tickTimer->setSingleShot(false);
    connect(m_tickTimer.get(), &ClockTimer::timeout, this, &PageClock::onTick);
}

PageClock::~PageClock() = default;

void PageClock::start() {
    if (m_started)
        return;
    m_started = true;
    m_pageStartedMs = m_clock->steadyMs();
    m_pageElapsedMs = 0;
    if (m_windowShown)
        m_tickTimer->start(kTickMs);
    else
        m_hiddenSinceMs = m_pageStartedMs;
}

void PageClock::setReports(ReadingReports *reports, const QString &memberId) {
    m_reports = reports;
    m_memberId = memberId;
}

void PageClock::report(int page, const QString &bookId) {
    // Whole seconds are counted: 2900 ms is 2 s; stays of at most kReportAfterSeconds are neither
    // queued nor signalled.
    const qint64 seconds = m_pageElapsedMs / 1000;
    if (seconds <= kReportAfterSeconds)
        return;
    if (m_reports)
        m_reports->queue(m_memberId, bookId, seconds, page, m_clock->now());
    emit reportSent(page, seconds);
}

void PageClock::pageLeft(int page, const QString &bookId) {
    restartTick();
    // The stay reported is the elapsed time of the last tick.
    report(page, bookId);
    m_pageStartedMs = m_clock->steadyMs();
    m_pageElapsedMs = 0;
    if (!m_windowShown)
        m_hiddenSinceMs = m_pageStartedMs;
}

void PageClock::close(int page, const QString &bookId) {
    if (!m_started)
        return;
    // Up to the close, not to the last tick; while the window was away the stay stopped then.
    if (m_windowShown)
        m_pageElapsedMs = m_clock->steadyMs() - m_pageStartedMs;
    else
        m_pageElapsedMs = m_hiddenSinceMs - m_pageStartedMs;
    stop();
    report(page, bookId);
}

void PageClock::stop() {
    m_tickTimer->stop();
    m_started = false;
}

void PageClock::restartTick() {
    m_tickTimer->stop();
    m_started = true;
    if (m_windowShown)
        m_tickTimer->start(kTickMs);
}

void PageClock::onTick() {
    m_pageElapsedMs = m_clock->steadyMs() - m_pageStartedMs;
    emit ticked();
}

bool PageClock::isRunning() const {
    // False while the window is hidden, even with the clock started.
    return m_tickTimer->isActive();
}

void PageClock::setWindowShown(bool shown) {
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
    // Before start() only the flag is kept; start() reads it.
    if (!m_started)
        return;
    const qint64 now = m_clock->steadyMs();
    if (!shown) {
        m_tickTimer->stop();
        m_hiddenSinceMs = now;
    } else {
        // The time away does not count: the page counts as reached that much later.
        m_pageStartedMs += now - m_hiddenSinceMs;
        m_tickTimer->start(kTickMs);
    }
}
