// The queue of reading reports and its sender against a loopback server and a local database in a
// temporary folder: delivery oldest first and once, what a service in trouble or a refusal does
// to a report, the cap, a restart on the same file, and whose reports go.
#include "../reader/fake_reader_clock.h"
#include "api/api_client.h"
#include "controller_bed.h"
#include "log_capture.h"
#include "session/reading_reports.h"
#include "sql/reports/laporan_antrian_sqlite.h"
#include "temp_preferences.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;

Q_DECLARE_METATYPE(Reply)

namespace {
const QByteArray kPath = "/laporan-literasi/durasi-membaca";
const QDateTime kMorning(QDate(2024, 5, 1), QTime(9, 0));

Reply accepted() {
    return Reply::json(200, {{"result", {{"ok", true}}}});
}
} // namespace

class TestReadingReports : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    std::unique_ptr<FakeReaderClock> clock;

    std::unique_ptr<ReadingReports> makeReports() {
        auto r = std::make_unique<ReadingReports>();
        r->setClock(clock.get());
        return r;
    }
    // Files reports of pages `pages` for `member` straight into the queue (nothing starts).
    static void file(const QList<int> &pages, const QString &member = u"u-1"_s) {
        for (int page : pages) {
            QueuedReport r;
            r.idUser = member;
            r.idBuku = u"b-1"_s;
            r.detik = 10 + page;
            r.halaman = page;
            r.waktu = SqlDateTime(kMorning.addSecs(page));
            QVERIFY(insertLaporanSQLite(r).ok());
        }
    }
    // Pages of the reports the server received, in order.
    QList<int> pagesReceived() const {
        QList<int> out;
        for (const auto &r : server->requestsTo(kPath))
            out << r.json()["durasiHalaman"][0]["halaman"].get<int>();
        return out;
    }
    static QList<int> pagesOf(const QSignalSpy &spy) {
        QList<int> out;
        for (const auto &args : spy)
            out << args.at(0).toInt();
        return out;
    }
    static void waitRound(ReadingReports &r) { QCoro::waitFor(r.sendQueued()); }

private slots:
    void init() {
        prefs.reset();
        serve(Disk::Fresh);
        clock = std::make_unique<FakeReaderClock>();
    }
    void cleanup() { tearDown(); }

    void deliversOldestFirstEachOnce() {
        file({3, 1, 2});
        auto r = makeReports();
        server->on(kPath, accepted());
        QSignalSpy delivered(r.get(), &ReadingReports::delivered);
        QSignalSpy ended(r.get(), &ReadingReports::roundEnded);
        r->setMemberId(u"u-1"_s);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(pagesReceived(), (QList<int>{3, 1, 2}));
        QCOMPARE(pagesOf(delivered), (QList<int>{3, 1, 2}));
        QCOMPARE(r->waiting(u"u-1"_s), 0);
        // The body is the report as it was made, not as it was sent.
        const auto first = server->requestsTo(kPath).first().json();
        QCOMPARE(first["bukuId"], "b-1");
        QCOMPARE(first["durasiHalaman"][0]["durasi"], 13);
        QCOMPARE(QString::fromStdString(first["durasiHalaman"][0]["waktuMembaca"]),
                 u"2024-05-01T09:00:03.000"_s);

        waitRound(*r);
        QCOMPARE(server->requestsTo(kPath).size(), 3);
    }

    // Reports kept while the service was away go as soon as any request of the app gets an
    // answer, without waiting out the retry; an answer that is itself trouble changes nothing.
    void anAnswerOfTheServiceSendsTheReportsThatWaited_data() {
        QTest::addColumn<Reply>("other");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the service answers") << Reply::json(200, {{"result", {}}}) << true;
        QTest::newRow("still in maintenance")
            << Reply::text(502, "<html>Bad Gateway</html>", "text/html") << false;
    }
    void anAnswerOfTheServiceSendsTheReportsThatWaited() {
        QFETCH(Reply, other);
        QFETCH(bool, sent);
        file({1, 2});
        server->on(kPath, Reply::json(503, {{"message", "Service Unavailable"}}));
        auto r = makeReports();
        r->setMemberId(u"u-1"_s);
        waitRound(*r);
        QVERIFY(r->isRetryPending());
        const qsizetype tried = pagesReceived().size();

        server->on(kPath, accepted());
        server->on("/faq", other);
        HttpRequest request;
        request.method = "GET";
        request.path = u"/faq"_s;
        QCOMPARE(QCoro::waitFor(APIClient::instance()->send(request)).isSuccess(), sent);
        if (sent) {
            // The clock never moved: the answer alone sent them.
            QTRY_COMPARE(r->waiting(u"u-1"_s), 0);
            QCOMPARE(pagesReceived().mid(tried), (QList<int>{1, 2}));
        } else {
            QVERIFY(r->isRetryPending());
            QCOMPARE(r->waiting(u"u-1"_s), 2);
            QCOMPARE(pagesReceived().size(), tried);
        }
    }

    // A service that cannot take the report keeps it, and the round stops at it; a refusal drops
    // it, is logged, and the round goes on.
    void whatAnAnswerDoesToAReport_data() {
        QTest::addColumn<Reply>("first");
        QTest::addColumn<bool>("kept");
        QTest::newRow("503") << Reply::json(503, {{"message", "Service Unavailable"}}) << true;
        QTest::newRow("502 from a gateway")
            << Reply::text(502, "<html>Bad Gateway</html>", "text/html") << true;
        QTest::newRow("500") << Reply::json(500, {{"message", "boom"}}) << true;
        QTest::newRow("no connection") << Reply(accepted()).endingWith(Reply::Ending::Drop) << true;
        QTest::newRow("429") << Reply::json(429, {{"message", "Terlalu banyak"}}) << true;
        QTest::newRow("400") << Reply::json(400, {{"message", "Halaman tidak valid"}}) << false;
        QTest::newRow("404") << Reply::json(404, {{"message", "Buku tidak ditemukan"}}) << false;
        QTest::newRow("409") << Reply::json(409, {{"message", "Sudah dilaporkan"}}) << false;
    }
    void whatAnAnswerDoesToAReport() {
        QFETCH(Reply, first);
        QFETCH(bool, kept);
        file({1, 2});
        // A dropped connection may be tried again by the network layer itself: a service in
        // trouble stays so until the test says otherwise.
        if (kept)
            server->on(kPath, first);
        else
            server->onSequence(kPath, {first, accepted()});
        auto r = makeReports();
        QSignalSpy delivered(r.get(), &ReadingReports::delivered);
        LogCapture log("toravi.reports");
        r->setMemberId(u"u-1"_s);
        waitRound(*r);

        if (kept) {
            QVERIFY(!pagesReceived().isEmpty());
            QVERIFY(!pagesReceived().contains(2));
            QCOMPARE(r->waiting(u"u-1"_s), 2);
            QVERIFY(r->isRetryPending());
            QVERIFY(log.warnings().isEmpty());
            // Later, the service answers: both go, in order, once.
            server->on(kPath, accepted());
            const qsizetype tried = pagesReceived().size();
            clock->advance(ReadingReports::kFirstRetryMs);
            QTRY_COMPARE(r->waiting(u"u-1"_s), 0);
            QCOMPARE(pagesReceived().mid(tried), (QList<int>{1, 2}));
            QCOMPARE(pagesOf(delivered), (QList<int>{1, 2}));
        } else {
            QCOMPARE(pagesReceived(), (QList<int>{1, 2}));
            QCOMPARE(pagesOf(delivered), (QList<int>{2}));
            QCOMPARE(r->waiting(u"u-1"_s), 0);
            QVERIFY(!r->isRetryPending());
            QCOMPARE(log.warnings().size(), 1);
            QVERIFY2(log.warnings().first().contains(u"refused"_s), qPrintable(log.warnings()[0]));
        }
    }

    // The wait grows while the service stays away, up to a limit, and starts again small once
    // a report went.
    void theWaitGrowsWhileTheServiceIsAway() {
        file({1});
        server->on(kPath, Reply::json(503, {{"message", "down"}}));
        auto r = makeReports();
        r->setMemberId(u"u-1"_s);
        waitRound(*r);
        int expected = ReadingReports::kFirstRetryMs;
        for (int round = 2; round <= 7; ++round) {
            QCOMPARE(r->retryDelayMs(), expected);
            QVERIFY(r->isRetryPending());
            clock->advance(expected - 1);
            QCOMPARE(server->requestsTo(kPath).size(), round - 1);
            clock->advance(1);
            QTRY_COMPARE(server->requestsTo(kPath).size(), round);
            QTRY_VERIFY(!r->isSending());
            expected = std::min(expected * 2, ReadingReports::kLongestRetryMs);
        }
        QCOMPARE(r->retryDelayMs(), ReadingReports::kLongestRetryMs);

        server->on(kPath, accepted());
        QSignalSpy delivered(r.get(), &ReadingReports::delivered);
        clock->advance(ReadingReports::kLongestRetryMs);
        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(r->waiting(u"u-1"_s), 0);
        QCOMPARE(r->retryDelayMs(), 0);
        QVERIFY(!r->isRetryPending());
    }

    // A new report starts a round of its own.
    void aNewReportIsSentAtOnce() {
        server->on(kPath, accepted());
        auto r = makeReports();
        r->setMemberId(u"u-1"_s);
        QVERIFY(r->queue(u"u-1"_s, u"b-7"_s, 9, 4, kMorning));
        QTRY_COMPARE(server->requestsTo(kPath).size(), 1);
        QTRY_COMPARE(r->waiting(u"u-1"_s), 0);
        QCOMPARE(server->requestsTo(kPath).first().json()["bukuId"], "b-7");
    }

    void theQueueIsCapped() {
        auto r = makeReports();
        r->setCapacity(3);
        r->setMemberId(u"someone-else"_s);
        LogCapture log("toravi.reports");
        for (int page = 1; page <= 5; ++page)
            QVERIFY(r->queue(u"u-1"_s, u"b-1"_s, 9, page, kMorning));
        QCOMPARE(r->waiting(u"u-1"_s), 3);
        QCOMPARE(log.warnings().size(), 2);
        QVERIFY(log.warnings().first().contains(u"full"_s));
        QCOMPARE(server->requestsTo(kPath).size(), 0);

        server->on(kPath, accepted());
        r->setMemberId(u"u-1"_s);
        waitRound(*r);
        QCOMPARE(pagesReceived(), (QList<int>{3, 4, 5}));
    }

    // A new sender on the same file (a restart) sends only what the last one did not deliver.
    void aRestartSendsNothingTwice() {
        file({1, 2, 3});
        server->onSequence(kPath, {accepted(), Reply::json(503, {{"message", "down"}})});
        {
            auto before = makeReports();
            before->setMemberId(u"u-1"_s);
            waitRound(*before);
            QCOMPARE(before->waiting(u"u-1"_s), 2);
        }
        server->on(kPath, accepted());
        auto after = makeReports();
        QSignalSpy delivered(after.get(), &ReadingReports::delivered);
        after->setMemberId(u"u-1"_s);
        waitRound(*after);
        QCOMPARE(pagesReceived(), (QList<int>{1, 2, 2, 3}));
        QCOMPARE(pagesOf(delivered), (QList<int>{2, 3}));
        auto third = makeReports();
        third->setMemberId(u"u-1"_s);
        waitRound(*third);
        QCOMPARE(server->requestsTo(kPath).size(), 4);
    }

    // Only the signed-in member's reports go; another member's wait for their own sign-in, and
    // a member who leaves a shared computer takes theirs along.
    void onlyTheSignedInMembersReportsGo() {
        file({1}, u"u-2"_s);
        file({2}, u"u-1"_s);
        server->on(kPath, accepted());
        auto r = makeReports();
        r->setMemberId(u"u-1"_s);
        waitRound(*r);
        QCOMPARE(pagesReceived(), (QList<int>{2}));
        QCOMPARE(r->waiting(u"u-2"_s), 1);

        QCOMPARE(r->forgetMember(u"u-2"_s).value(), 1);
        QCOMPARE(r->waiting(u"u-2"_s), 0);
        r->setMemberId(u"u-2"_s);
        waitRound(*r);
        QCOMPARE(server->requestsTo(kPath).size(), 1);
    }

    // Nothing is queued without a member or a book.
    void aReportWithoutOwnerIsNotKept() {
        auto r = makeReports();
        LogCapture log("toravi.reports");
        QVERIFY(!r->queue(QString(), u"b-1"_s, 9, 1, kMorning));
        QVERIFY(!r->queue(u"u-1"_s, QString(), 9, 1, kMorning));
        QCOMPARE(r->waiting(u"u-1"_s), 0);
        QCOMPARE(r->waiting(QString()), 0);
    }
};

QTEST_MAIN(TestReadingReports)
#include "tst_reading_reports.moc"
