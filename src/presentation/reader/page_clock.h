#pragma once

#include "reader/reader_clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// How long the member stays on the page on screen, and the reading reports it gives: a stay
// of more than four whole seconds is reported for the page when it is left, and for the page on
// screen when the reader closes. Reports go to the session's queue, which outlives the reader
// and delivers them when the service can take them.
//
// The clock ticks every second and a report takes the time as of the last tick. It stops when
// the reader closes and pauses while the window is minimised or hidden, so time away from the
// book is not counted as reading.
class ReadingReports;

class PageClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its page clock")

public:
    static constexpr int kTickMs = 1000;
    // A stay on a page is reported when it lasted more than this many whole seconds.
    static constexpr qint64 kReportAfterSeconds = 4;

    explicit PageClock(ReaderClock *clock, QObject *parent = nullptr);
    ~PageClock() override;

    // The book is open: the first page is reached now (only the first time).
    void start();
    // Where the reports go, filed under `memberId`.
    void setReports(ReadingReports *reports, const QString &memberId);
    // `page` is left for another: its stay is reported under `bookId` when it was long enough,
    // and the next page's stay starts now.
    void pageLeft(int page, const QString &bookId);
    // The reader closes on `page`: its stay up to now is reported under `bookId` when it was long
    // enough, and the clock stops. Only the first call after start() reports.
    void close(int page, const QString &bookId);
    // The clock stops; the stay on the page on screen is not reported.
    void stop();
    // The window is shown (true) or minimised / hidden (false).
    Q_INVOKABLE void setWindowShown(bool shown);

    // Time on the page on screen as of the last tick.
    [[nodiscard]] qint64 pageElapsedMs() const { return m_pageElapsedMs; }
    [[nodiscard]] bool isRunning() const;

signals:
    // A second went by.
    void ticked();
    // A reading report was made for `page` (the page left) with `seconds` on it.
    void reportSent(int page, qint64 seconds);

private:
    void report(int page, const QString &bookId);
    void restartTick();
    void onTick();

    ReaderClock *m_clock;
    std::unique_ptr<ClockTimer> m_tickTimer;
    QPointer<ReadingReports> m_reports;
    QString m_memberId;
    // On the steady clock: when the page on screen was reached (moved on by the time the window
    // was away), and the time on it as of the last tick.
    qint64 m_pageStartedMs = 0;
    qint64 m_pageElapsedMs = 0;
    bool m_started = false;
    bool m_windowShown = true;
    qint64 m_hiddenSinceMs = 0;
};
