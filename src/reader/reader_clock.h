#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

// A timer made by a ReaderClock: one-shot or periodic, started for an interval in milliseconds.
class ClockTimer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

// Time as the reader measures it: the moment of a report, the time spent on a page, the delay
// of a save. The application runs on the wall clock and QTimer; tests hand in a clock that they
// move by hand.
class ReaderClock {
public:
    virtual ~ReaderClock() = default;

    // The local date and time, for what is written down (reports, expiry).
    [[nodiscard]] virtual QDateTime now() const;
    // A steady count of milliseconds for durations; a change of the wall clock does not move it.
    [[nodiscard]] virtual qint64 steadyMs() const;
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> createTimer();

    // The application's clock.
    static ReaderClock *system();
};
