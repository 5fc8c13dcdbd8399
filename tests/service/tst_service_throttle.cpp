// Guessing is slowed down: failed sign-ins and failed voucher codes are counted per account and
// per client address, and past the limit the service answers 429 until the window passes.
#include "service_fixture.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace svctest;

namespace {

constexpr const char *kTooMany = "Terlalu banyak percobaan, coba lagi dalam beberapa menit";

QStringList limits(int account, int address, int windowSecs) {
    return {QStringLiteral("--throttle-account"), QString::number(account),
            QStringLiteral("--throttle-address"), QString::number(address),
            QStringLiteral("--throttle-window"),  QString::number(windowSecs)};
}

} // namespace

class TestServiceThrottle : public QObject {
    Q_OBJECT

private slots:
    void signInFailuresPerAccount();
    void signInFailuresPerAddress();
    void blockEndsWhenTheWindowPasses();
    void voucherFailuresPerAccount();

private:
    static Reply signIn(const Service &svc, const std::string &username,
                        const std::string &password, const std::string &libId) {
        return svc.post("/auth/login", json{{"username", username},
                                            {"password", digest(password)},
                                            {"idPerpustakaan", libId}});
    }
    static void verifyTooMany(const Reply &r) {
        QCOMPARE(r.status, 429);
        QCOMPARE(qs(r.message()), QString::fromLatin1(kTooMany));
        bool ok = false;
        const int wait = QString::fromStdString(r.header("Retry-After")).toInt(&ok);
        QVERIFY2(ok && wait >= 1, r.header("Retry-After").c_str());
    }
};

void TestServiceThrottle::signInFailuresPerAccount() {
    Service svc;
    QVERIFY2(svc.start(limits(3, 100, 600)), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");

    // Two failures, then the right password: the account starts again from zero.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i)
            QCOMPARE(signIn(svc, "siswa", "Salah#1", lib).status, 401);
        QCOMPARE(signIn(svc, "siswa", kPassword, lib).status, 200);
    }

    for (int i = 0; i < 3; ++i)
        QCOMPARE(signIn(svc, "siswa", "Salah#1", lib).status, 401);
    // Now even the right password is refused, whichever way the name is typed...
    verifyTooMany(signIn(svc, "siswa", kPassword, lib));
    verifyTooMany(signIn(svc, "SISWA", kPassword, lib));
    // ...while another account signs in as usual.
    QCOMPARE(signIn(svc, "andi", kPassword, lib).status, 200);
    verifyTooMany(signIn(svc, "siswa", kPassword, lib));
}

void TestServiceThrottle::signInFailuresPerAddress() {
    Service svc;
    QVERIFY2(svc.start(limits(100, 4, 600)), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");

    // Names nobody has count for the address as well; a success does not clear the address.
    QCOMPARE(signIn(svc, "tebak1", kPassword, lib).status, 401);
    QCOMPARE(signIn(svc, "tebak2", kPassword, lib).status, 401);
    QCOMPARE(signIn(svc, "siswa", kPassword, lib).status, 200);
    QCOMPARE(signIn(svc, "tebak3", kPassword, lib).status, 401);
    QCOMPARE(signIn(svc, "andi", "Salah#1", lib).status, 401);

    verifyTooMany(signIn(svc, "siswa", kPassword, lib));
    verifyTooMany(signIn(svc, "pustakawan", kPassword, lib));
}

void TestServiceThrottle::blockEndsWhenTheWindowPasses() {
    constexpr int kWindowSecs = 3;
    Service svc;
    QVERIFY2(svc.start(limits(2, 100, kWindowSecs)), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");

    QElapsedTimer sinceFirstFailure;
    sinceFirstFailure.start();
    QCOMPARE(signIn(svc, "siswa", "Salah#1", lib).status, 401);
    QCOMPARE(signIn(svc, "siswa", "Salah#1", lib).status, 401);
    const Reply blocked = signIn(svc, "siswa", kPassword, lib);
    // Both failures are certainly inside the window while less than the window has gone by since
    // the first was sent; a very slow machine may have let them pass already.
    if (sinceFirstFailure.elapsed() < kWindowSecs * 1000)
        verifyTooMany(blocked);

    // Refused attempts do not count, so asking again and again does not keep the block up.
    QTRY_COMPARE_WITH_TIMEOUT(signIn(svc, "siswa", kPassword, lib).status, 200,
                              (kWindowSecs + 5) * 1000);
}

void TestServiceThrottle::voucherFailuresPerAccount() {
    Service svc;
    QVERIFY2(svc.start(limits(3, 100, 600)), qPrintable(svc.error()));
    const auto andi = svc.login("andi", "TORAVI01");
    const auto siswa = svc.login("siswa", "TORAVI01");
    QVERIFY(andi && siswa);
    auto redeem = [&svc](const Service::Session &s, const std::string &code) {
        return svc.post("/voucher/redeem/" + code, std::nullopt, s.access);
    };

    // Two wrong codes, then a good one: the account starts again from zero.
    QCOMPARE(redeem(*andi, "SALAH-1").status, 404);
    QCOMPARE(redeem(*andi, "SALAH-2").status, 404);
    QCOMPARE(redeem(*andi, "TORAVI-10").status, 200);
    QCOMPARE(redeem(*andi, "SALAH-3").status, 404);
    QCOMPARE(redeem(*andi, "SALAH-4").status, 404);
    const Reply second = redeem(*andi, "TORAVI-25");
    QCOMPARE(second.status, 200);
    const int balance = second.result()["token"].get<int>();

    // A code that was already used is a failed guess too.
    QCOMPARE(redeem(*andi, "TORAVI-10").status, 400);
    QCOMPARE(redeem(*andi, "SALAH-5").status, 404);
    QCOMPARE(redeem(*andi, "SALAH-6").status, 404);
    verifyTooMany(redeem(*andi, "TORAVI-50"));
    QCOMPARE(qs(svc.get("/auth/profile", andi->access).result()["token"].get<std::string>()),
             QString::number(balance) + QStringLiteral(".00"));

    // Another member redeems as usual, and failed codes are not failed sign-ins.
    QCOMPARE(redeem(*siswa, "TORAVI-50").status, 200);
    QVERIFY(svc.login("andi", "TORAVI01"));
}

QTEST_GUILESS_MAIN(TestServiceThrottle)
#include "tst_service_throttle.moc"
