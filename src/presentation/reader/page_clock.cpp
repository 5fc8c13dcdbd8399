#include "presentation/reader/page_clock.h"

#include "api/poin_membaca/poin_membaca_data.h"
#include "shell/controller.h"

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

void PageClock::pageLeft(int page, const QString &bookId) {
    restartTick();
    const qint64 seconds = m_pageElapsedMs / 1000;
    if (seconds > kReportAfterSeconds) {
        // Sent once, without waiting; its answer is not read.
        Controller::start(
            api::poin_membaca::postLaporanLiterasi(bookId, seconds, page, m_clock->now()));
        emit reportSent(page, seconds);
    }
    m_pageStartedMs = m_clock->steadyMs();
    m_pageElapsedMs = 0;
    if (!m_windowShown)
        m_hiddenSinceMs = m_pageStartedMs;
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
    return m_tickTimer->isActive();
}

void PageClock::setWindowShown(bool shown) {
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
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
