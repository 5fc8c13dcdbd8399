#include "reader/reader_clock.h"

#include "reader/reader_log.h"

#include <QElapsedTimer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcReader, "toravi.reader")

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer() {
        // Page time is counted in whole seconds at each tick: a coarse timer could land a tick
        // just before the second it stands for.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }

private:
    QTimer m_timer;
};

QElapsedTimer startedClock() {
    QElapsedTimer t;
    t.start();
    return t;
}

} // namespace

QDateTime ReaderClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 ReaderClock::steadyMs() const {
    static const QElapsedTimer since = startedClock();
    return since.elapsed();
}

std::unique_ptr<ClockTimer> ReaderClock::createTimer() {
    return std::make_unique<SystemTimer>();
}

ReaderClock *ReaderClock::system() {
    static ReaderClock clock;
    return &clock;
}
