// The reference service as a program: options, data kept across restarts, an empty start without
// the demo world, and a request log that keeps secrets out.
#include "service_fixture.h"

#include <QProcess>

#include <QtTest>
#include <algorithm>

using namespace svctest;

class TestServiceLifecycle : public QObject {
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void dataSurvivesRestart();
    void noSeedStartsEmpty();
    void logHasOneLinePerRequestAndNoSecrets();
};

void TestServiceLifecycle::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputPart");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "--access-ttl";
    QTest::newRow("port not a number")
        << QStringList{QStringLiteral("--port"), QStringLiteral("abc")} << 2 << "--port";
    QTest::newRow("port out of range")
        << QStringList{QStringLiteral("--port=70000")} << 2 << "--port";
    QTest::newRow("ttl of zero") << QStringList{QStringLiteral("--access-ttl"), QStringLiteral("0")}
                                 << 2 << "--access-ttl";
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--verbose")} << 2 << "unknown option";
    QTest::newRow("value missing")
        << QStringList{QStringLiteral("--data-dir")} << 2 << "needs a value";
}

void TestServiceLifecycle::options() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outputPart);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serviceBinary(), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(p.readAll()).contains(outputPart));
}

void TestServiceLifecycle::dataSurvivesRestart() {
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");
    auto andi = svc.login("andi", "TORAVI01");
    QVERIFY(andi);
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-50", std::nullopt, andi->access).status, 200);

    QVERIFY2(svc.restart(), qPrintable(svc.error()));
    QCOMPARE(svc.libraryId("TORAVI01"), lib);
    // The session itself survives too: tokens are stored, not kept in memory.
    QCOMPARE(qs(svc.get("/auth/profile", andi->access).result()["token"].get<std::string>()),
             QStringLiteral("50.00"));
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-50", std::nullopt, andi->access).status, 400);
}

void TestServiceLifecycle::noSeedStartsEmpty() {
    Service svc;
    QVERIFY2(svc.start({QStringLiteral("--no-seed")}), qPrintable(svc.error()));
    QCOMPARE(svc.get("/perpustakaan/TORAVI01").status, 404);
    const Reply banners = svc.get("/perpustakaan/default/banner");
    QCOMPARE(banners.status, 200);
    QCOMPARE(banners.result()["totalData"].get<int>(), 0);
}

void TestServiceLifecycle::logHasOneLinePerRequestAndNoSecrets() {
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const auto s = svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    QCOMPARE(svc.get("/auth/profile", s->access).status, 200);
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-10", std::nullopt, s->access).status, 200);
    QCOMPARE(svc.post("/auth/refresh", json{{"refreshToken", s->refresh}}).status, 200);

    // Each line is written once its answer has gone out, so lines of quick requests may come in
    // any order; wait for all of them.
    const QStringList expected = {
        QStringLiteral("POST /auth/login 200"), QStringLiteral("GET /auth/profile 200"),
        QStringLiteral("POST /voucher/redeem/*** 200"), QStringLiteral("POST /auth/refresh 200")};
    auto allLogged = [&] {
        const QString log = svc.log();
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString &line) { return log.contains(line); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allLogged(), 5000);
    const QString log = svc.log();
    for (const QString &line : expected)
        QVERIFY2(log.count(line) == 1, qPrintable(log));
    for (const std::string &secret :
         {s->access, s->refresh, digest(kPassword), std::string("TORAVI-10")})
        QVERIFY2(!log.contains(qs(secret)), secret.c_str());
}

QTEST_GUILESS_MAIN(TestServiceLifecycle)
#include "tst_service_lifecycle.moc"
