#pragma once

#include "reader/reader_clock.h"
#include "sql/db_result.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The member's reading reports on their way to the service. Every report is first written to
// the local database, then delivered oldest first, one at a time; a report leaves the queue only
// once the service accepted it, so neither a lost connection nor a restart loses reading time,
// and a restart never sends a delivered report again. (A report whose send was under way when
// the app was killed is sent again only when the service never answered it.)
//
// No answer, a time-out or a service in trouble (5xx, a gateway's page) keeps the report and
// ends the round; the next round comes with the next report, when the member's profile arrives
// (at sign-in, and each time it is fetched again), or after a wait that grows while the service
// stays away. A report the service refuses (4xx) is dropped and logged: sending it again would not
// change the answer. A 401 is the sign-in's business, not the report's: the report stays for the
// member's next sign-in.
//
// Only the reports of the member whose sign-in the client carries are sent.
class ReadingReports : public QObject {
    Q_OBJECT

public:
    // The queue keeps at most this many reports; beyond it the oldest go.
    static constexpr int kCapacity = 5000;
    static constexpr int kFirstRetryMs = 30 * 1000;
    static constexpr int kLongestRetryMs = 15 * 60 * 1000;
    // How long a sign-out waits for the reports still queued.
    static constexpr int kSignOutWaitMs = 3000;

    explicit ReadingReports(QObject *parent = nullptr);
    ~ReadingReports() override;

    // The clock of the retry wait (tests move their own).
    void setClock(ReaderClock *clock);
    void setCapacity(int capacity) { m_capacity = capacity; }

    // The member whose sign-in the client carries; their reports are sent from now on. Each
    // call with a member (a profile that arrived: the service answers) starts a round.
    [[nodiscard]] QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId);

    // Files a report for `memberId` and starts a round. A reader without a signed-in profile
    // (the offline reader) names the stored member, who becomes the one whose reports go.
    // False when the database refused it.
    bool queue(const QString &memberId, const QString &bookId, qint64 seconds, int page,
               const QDateTime &at);
    // Starts a round unless one is under way.
    void sendNow();
    // One round: the member's reports until the queue is empty or the service cannot take more.
    QCoro::Task<> sendQueued();
    // Before a sign-out: what is queued for `memberId` goes while the sign-in still stands, for
    // at most `waitMs`; what could not go in that time stays queued.
    QCoro::Task<> flushBeforeSignOut(QString memberId, int waitMs = kSignOutWaitMs);
    // The member's queued reports leave this computer (a shared computer after sign-out).
    DbResult<int> forgetMember(const QString &memberId);

    // How many of the member's reports wait; -1 when the database cannot say.
    [[nodiscard]] int waiting(const QString &memberId) const;
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] bool isRetryPending() const;
    [[nodiscard]] int retryDelayMs() const { return m_retryMs; }

signals:
    // The service accepted a report of `page`.
    void delivered(int page);
    // A round ended (the queue is empty, or the rest waits for the service).
    void roundEnded();

private:
    QCoro::Task<> run();
    void scheduleRetry();

    ReaderClock *m_clock;
    std::unique_ptr<ClockTimer> m_retryTimer;
    QString m_memberId;
    int m_capacity = kCapacity;
    int m_retryMs = 0;
    bool m_sending = false;
};
