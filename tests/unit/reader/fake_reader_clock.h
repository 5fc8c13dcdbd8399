/*
 * A hand-driven time source for tests. The current time is an offset in milliseconds from a fixed
 * start date, and it changes only inside advance(). Each timer registers itself in the clock when
 * it is created and keeps its own deadline on the clock's offset scale. advance() repeatedly picks
 * the earliest active timer that is due and fires it.
 */
#pragma once

#include "reader/reader_clock.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <memory>

// A clock that moves only when the test says so. advance() fires every timer that falls due on
// the way, in the order of their deadlines, with the clock set to each deadline.
class FakeReaderClock : public ReaderClock {
public:
    class Timer : public ClockTimer {
    public:
        explicit Timer(FakeReaderClock *clock)
            : m_clock(clock) {}
        void start(int intervalMs) override {
            m_interval = intervalMs;
            // The deadline counts from the clock's current offset. A timer restarted inside a
            // timeout handler therefore counts from the deadline being fired, not from the advance
            // target.
            m_deadline = m_clock->m_now + intervalMs;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }

    private:
        friend class FakeReaderClock;
        FakeReaderClock *m_clock;
        qint64 m_deadline = 0;
        int m_interval = 0;
        bool m_active = false;
        bool m_singleShot = false;
    };

    explicit FakeReaderClock(QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(9, 0)))
        : m_start(std::move(start)) {}

    QDateTime now() const override { return m_start.addMSecs(m_now); }
    qint64 steadyMs() const override { return m_now; }
    std::unique_ptr<ClockTimer> createTimer() override {
        auto timer = std::make_unique<Timer>(this);
        m_timers.append(timer.get());
        return timer;
    }

    void advance(qint64 ms) {
        const qint64 target = m_now + ms;
        for (;;) {
            Timer *next = nullptr;
            // Destroyed timers show up here as null and are skipped. On equal deadlines the timer
            // created first wins, because only a strictly earlier deadline replaces next.
            for (const auto &t : std::as_const(m_timers))
                if (t && t->m_active && t->m_deadline <= target &&
                    (!next || t->m_deadline < next->m_deadline))
                    next = t;
            if (!next)
                break;
            m_now = next->m_deadline;
            // A repeating timer moves on by at least 1 ms, so an interval of 0 cannot fire forever
            // at one instant. For example, with interval 0, deadline 5 and target 7, it fires at
            // 5, 6 and 7, then its deadline of 8 stops the loop.
            if (next->m_singleShot)
                next->m_active = false;
            else
                next->m_deadline += std::max(1, next->m_interval);
            emit next->timeout();
        }
        // The clock ends at the target even when the last timer fired earlier or no timer fired at
        // all.
        m_now = target;
    }

private:
    QDateTime m_start;
    qint64 m_now = 0;
    // Entries are never removed; a QPointer becomes null once its timer is destroyed.
    QList<QPointer<Timer>> m_timers;
};
