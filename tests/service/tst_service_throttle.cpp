// Guessing is slowed down: failed sign-ins (with wrong current passwords at a change of password),
// failed voucher codes, refused registrations and password-reset requests are counted per account
// and per client address, and past the limit the service answers 429 until the window passes.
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
    void wrongCurrentPasswordsCountAsFailedSignIns();
    void accountFormsAreThrottled_data();
    void accountFormsAreThrottled();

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

void TestServiceThrottle::wrongCurrentPasswordsCountAsFailedSignIns() {
    Service svc;
    QVERIFY2(svc.start(limits(3, 100, 600)), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");
    const auto s = svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    auto change = [&](const std::string &current, const std::string &next) {
        return svc.patch("/auth/change-password",
                         json{{"currentPassword", digest(current)}, {"newPassword", digest(next)}},
                         s->access);
    };

    // Two wrong current passwords and a wrong sign-in use up the account's three failures...
    QCOMPARE(change("Salah#1", "Baru#2025").status, 400);
    QCOMPARE(change("Salah#2", "Baru#2025").status, 400);
    QCOMPARE(signIn(svc, "siswa", "Salah#3", lib).status, 401);
    // ...so neither way lets the right password through now.
    verifyTooMany(change(kPassword, "Baru#2025"));
    verifyTooMany(signIn(svc, "siswa", kPassword, lib));
    QCOMPARE(svc.get("/auth/profile", s->access).status, 200);
    // Another account is not held up.
    QCOMPARE(signIn(svc, "andi", kPassword, lib).status, 200);

    // The right current password clears the account, like a sign-in does.
    Service fresh;
    QVERIFY2(fresh.start(limits(3, 100, 600)), qPrintable(fresh.error()));
    const std::string freshLib = fresh.libraryId("TORAVI01");
    const auto t = fresh.login("siswa", "TORAVI01");
    QVERIFY(t);
    auto changeFresh = [&](const std::string &current, const std::string &next) {
        return fresh.patch(
            "/auth/change-password",
            json{{"currentPassword", digest(current)}, {"newPassword", digest(next)}}, t->access);
    };
    QCOMPARE(changeFresh("Salah#1", "Baru#2025").status, 400);
    QCOMPARE(changeFresh("Salah#2", "Baru#2025").status, 400);
    QCOMPARE(changeFresh(kPassword, "Baru#2025").status, 200);
    QCOMPARE(signIn(fresh, "siswa", "Salah#3", freshLib).status, 401);
    QCOMPARE(signIn(fresh, "siswa", "Salah#4", freshLib).status, 401);
    QCOMPARE(signIn(fresh, "siswa", "Baru#2025", freshLib).status, 200);
}

// Registrations count their refusals (they tell which names, addresses and codes exist), reset
// requests count every request; both per account and per address, apart from sign-ins.
void TestServiceThrottle::accountFormsAreThrottled_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("tries"); // bodies, each answered with `triesStatus`
    QTest::addColumn<QList<int>>("triesStatus");
    QTest::addColumn<QString>("blocked"); // answered 429 after the tries
    QTest::addColumn<QString>("other");   // still answered `otherStatus`
    QTest::addColumn<int>("otherStatus");

    const std::string d = digest("Rahasia#1");
    auto registration = [&](const std::string &user, const std::string &kode,
                            const std::string &email = {}) {
        return QString::fromStdString(json{
            {"username", user},
            {"email", email.empty() ? user + "@mail.example" : email},
            {"password", d},
            {"nama", "Murid Baru"},
            {"jenisKelamin", "Perempuan"},
            {"kodePerpustakaan", kode}}.dump());
    };
    auto reset = [](const std::string &email) {
        return QString::fromStdString(json{{"email", email}}.dump());
    };

    QTest::newRow("registration, refusals of one name")
        << limits(2, 100, 600) << "/auth/register"
        << QStringList{registration("siswa", "TORAVI01", "a1@mail.example"),
                       registration("siswa", "TORAVI01", "a2@mail.example")}
        << QList<int>{409, 409} << registration("siswa", "TORAVI01", "a3@mail.example")
        << registration("muridbaru", "TORAVI01") << 201;
    QTest::newRow("registration, refusals from one address")
        << limits(100, 3, 600) << "/auth/register"
        << QStringList{registration("siswa", "TORAVI01", "b1@mail.example"),
                       registration("murid1", "TIDAKADA"), registration("murid2", "NONAKTIF04")}
        << QList<int>{409, 404, 403} << registration("murid3", "TORAVI01")
        << registration("murid4", "TORAVI01") << 429;
    QTest::newRow("registration, successes are not counted")
        << limits(2, 2, 600) << "/auth/register"
        << QStringList{registration("murid5", "TORAVI01"), registration("murid6", "TORAVI01"),
                       registration("murid7", "TORAVI01"), registration("murid8", "TORAVI01"),
                       registration("murid5", "TORAVI01"), registration("murid6", "TORAVI01")}
        << QList<int>{201, 201, 201, 201, 409, 409} << registration("murid9", "TORAVI01")
        << registration("murid5", "TORAVI01") << 429;
    QTest::newRow("password reset, one address asked for")
        << limits(2, 100, 600) << "/auth/forgot-password"
        << QStringList{reset("siswa@toravi.sch.id"), reset("SISWA@toravi.sch.id")}
        << QList<int>{200, 200} << reset("siswa@toravi.sch.id") << reset("andi@toravi.sch.id")
        << 200;
    QTest::newRow("password reset, many asked for from one place")
        << limits(100, 3, 600) << "/auth/forgot-password"
        << QStringList{reset("x1@mail.example"), reset("x2@mail.example"), reset("x3@mail.example")}
        << QList<int>{200, 200, 200} << reset("x4@mail.example") << reset("x5@mail.example") << 429;
}

void TestServiceThrottle::accountFormsAreThrottled() {
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QFETCH(QStringList, tries);
    QFETCH(QList<int>, triesStatus);
    QFETCH(QString, blocked);
    QFETCH(QString, other);
    QFETCH(int, otherStatus);
    Service svc;
    QVERIFY2(svc.start(args), qPrintable(svc.error()));
    const std::string p = path.toStdString();
    for (qsizetype i = 0; i < tries.size(); ++i) {
        const Reply r = svc.postRaw(p, tries.at(i).toStdString());
        QVERIFY2(r.status == triesStatus.at(i), r.raw.c_str());
    }
    verifyTooMany(svc.postRaw(p, blocked.toStdString()));
    const Reply r = svc.postRaw(p, other.toStdString());
    QVERIFY2(r.status == otherStatus, r.raw.c_str());
    if (otherStatus == 429)
        verifyTooMany(r);
    // Sign-ins are counted apart.
    QVERIFY(svc.login("siswa", "TORAVI01"));
}

QTEST_GUILESS_MAIN(TestServiceThrottle)
#include "tst_service_throttle.moc"
