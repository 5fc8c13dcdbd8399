/*
 * Delivers reading reports queued in the local database to the service, oldest first, for the
 * member set last. queue stores and trims a report, then calls sendNow, which starts run unless
 * m_sending shows a round under way. run takes the oldest report, posts it, and decides its fate
 * with fateOf. A kept report ends the round and arms a single-shot retry timer whose wait doubles
 * from kFirstRetryMs up to kLongestRetryMs. Any answer from the service, or setMemberId with a
 * member, starts a new round early. roundEnded tells sendQueued and flushBeforeSignOut that the
 * round is over.
 */
#include "session/reading_reports.h"

#include "api/api_client.h"
#include "api/poin_membaca/poin_membaca_data.h"
#include "shell/controller.h"
#include "sql/reports/laporan_antrian_sqlite.h"

#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcReports, "toravi.reports")

enum class Fate { Delivered, Dropped, Kept };

// What becomes of a report after its send.
Fate fateOf(const APIResponse<ordered_json> &response) {
    switch (response.answerKind()) {
    case AnswerKind::Success:
        return Fate::Delivered;
    case AnswerKind::NoAnswer:
    case AnswerKind::ServiceTrouble:
        return Fate::Kept;
    case AnswerKind::Refused:
    case AnswerKind::Rejected:
        // An ended sign-in: the report is good, the member signs in again and it goes then.
        return response.statusCode == 401 ? Fate::Kept : Fate::Dropped;
    }
    // A kind outside the listed cases keeps the report.
    return Fate::Kept;
}

} // namespace

ReadingReports::ReadingReports(QObject *parent)
    : QObject(parent) {
    // Builds the system clock and the timer before the connect below uses m_retryTimer.
    setClock(nullptr);
    // Any answer of the service ends the wait: reports read offline go as soon as it is back,
    // not after a retry wait that may have grown to minutes.
    connect(APIClient::instance(), &APIClient::serviceAnswered, this, [this] {
        // Acts only while a retry waits; a running round, or an idle queue, is left alone.
        if (!isRetryPending())
            return;
        m_retryTimer->stop();
        sendNow();
    });
}

ReadingReports::~ReadingReports() = default;

void ReadingReports::setClock(ReaderClock *clock) {
    m_clock = clock ? clock : ReaderClock::system();
    // Replacing the timer destroys the old one, so a retry it was waiting for is dropped.
    m_retryTimer = m_clock->createTimer();
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer.get(), &ClockTimer::timeout, this, &ReadingReports::sendNow);
}

void ReadingReports::setMemberId(const QString &memberId) {
    if (memberId != m_memberId) {
        m_memberId = memberId;
        m_retryTimer->stop();
        // A new member's first failure waits kFirstRetryMs again.
        m_retryMs = 0;
    }
    // Said again when the member's profile came: the service answers, so nothing need wait.
    if (!m_memberId.isEmpty())
        sendNow();
}

bool ReadingReports::queue(const QString &memberId, const QString &bookId, qint64 seconds, int page,
                           const QDateTime &at) {
    if (memberId.isEmpty() || bookId.isEmpty()) {
        qCWarning(lcReports) << "A reading report without a member or a book was not kept";
        return false;
    }
    QueuedReport report;
    report.idUser = memberId;
    report.idBuku = bookId;
    report.detik = seconds;
    report.halaman = page;
    report.waktu = SqlDateTime(at);
    if (auto queued = insertLaporanSQLite(report); !queued) {
        qCWarning(lcReports).noquote()
            << u"A reading report could not be kept: "_s + queued.error();
        return false;
    }
    // Trimming after the insert keeps the table at m_capacity; a failed trim is ignored.
    if (auto trimmed = trimLaporanSQLite(m_capacity); trimmed && trimmed.value() > 0)
        qCWarning(lcReports) << "The reading report queue is full:" << trimmed.value()
                             << "oldest reports were dropped";
    // The offline reader's member becomes the sender only when none is set.
    if (m_memberId.isEmpty())
        m_memberId = memberId;
    sendNow();
    return true;
}

void ReadingReports::sendNow() {
    if (m_sending || m_memberId.isEmpty())
        return;
    Controller::start(run());
}

QCoro::Task<> ReadingReports::sendQueued() {
    // With a round under way, this waits for its end instead of starting a second one.
    if (m_sending) {
        co_await qCoro(this, &ReadingReports::roundEnded);
        co_return;
    }
    co_await run();
}

QCoro::Task<> ReadingReports::run() {
    // self is checked after each await, because this object may be destroyed while a post is on
    // its way.
    QPointer<ReadingReports> self(this);
    m_sending = true;
    m_retryTimer->stop();
    for (;;) {
        // Reread on each pass, so a member change takes effect with the next report.
        const QString member = m_memberId;
        if (member.isEmpty())
            break;
        auto next = getOldestLaporanSQLite(member);
        if (!next || !next.value())
            break;
        const QueuedReport report = *next.value();
        (void)countAttemptLaporanSQLite(report.id);
        // A stored time that is not valid is sent as the clock's current time.
        const QDateTime at = report.waktu.isValid() ? report.waktu.dateTime : m_clock->now();
        const auto response = co_await api::poin_membaca::postLaporanLiterasi(
            report.idBuku, report.detik, report.halaman, at);
        if (!self)
            co_return;
        const Fate fate = fateOf(response);
        if (fate == Fate::Kept) {
            // The report stays first in the queue, and the retry timer brings it back.
            scheduleRetry();
            break;
        }
        // Gone from the queue before the next send: a restart from here sends it no more.
        if (auto removed = deleteLaporanSQLite(report.id); !removed) {
            qCWarning(lcReports).noquote()
                << u"A sent reading report could not leave the queue: "_s + removed.error();
            break;
        }
        if (fate == Fate::Dropped) {
            qCWarning(lcReports).noquote()
                << u"The service refused a reading report (status %1, page %2): %3"_s.arg(
                       QString::number(response.statusCode.value_or(0)),
                       QString::number(report.halaman), response.message());
            // A dropped report moves on to the next one and leaves the retry wait as it is.
            continue;
        }
        // A delivery resets the back-off.
        m_retryMs = 0;
        emit delivered(report.halaman);
        // The member changed while the report was on its way: the round ends with theirs.
        if (m_memberId != member)
            break;
    }
    m_sending = false;
    emit roundEnded();
}

void ReadingReports::scheduleRetry() {
    // From 0 the waits run 30000, 60000, 120000, 240000, 480000, then 960000 capped to 900000 ms.
    m_retryMs = m_retryMs == 0 ? kFirstRetryMs : std::min(m_retryMs * 2, kLongestRetryMs);
    m_retryTimer->start(m_retryMs);
}

bool ReadingReports::isRetryPending() const {
    return m_retryTimer->isActive();
}

QCoro::Task<> ReadingReports::flushBeforeSignOut(QString memberId, int waitMs) {
    // No member match, no queued reports, or a count of -1 (the database cannot say) skips the
    // flush.
    if (memberId.isEmpty() || memberId != m_memberId || waiting(memberId) <= 0)
        co_return;
    QPointer<ReadingReports> self(this);
    sendNow();
    // m_sending false here means the round already ended without waiting.
    if (!m_sending)
        co_return;
    // Resumes on roundEnded or after waitMs, whichever comes first.
    co_await qCoro(this, &ReadingReports::roundEnded, std::chrono::milliseconds(waitMs));
    if (self && m_sending)
        qCInfo(lcReports) << "Signing out while reading reports are still on their way";
}

DbResult<int> ReadingReports::forgetMember(const QString &memberId) {
    // Removes the member's reports whether or not they are the current sender, and returns how
    // many went.
    auto removed = deleteLaporanOfUserSQLite(memberId);
    if (removed && removed.value() > 0)
        qCInfo(lcReports) << removed.value() << "unsent reading reports of the member were removed";
    return removed;
}

int ReadingReports::waiting(const QString &memberId) const {
    const auto count = countLaporanSQLite(memberId);
    return count ? count.value() : -1;
}
