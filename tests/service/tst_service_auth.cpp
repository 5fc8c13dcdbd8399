// Sign-in lifecycle of the reference service: login with the digest, roles, inactive library,
// refresh rotation, expiry, password change, registration and malformed requests.
#include "service_fixture.h"

#include <QDateTime>
#include <QtTest>

#include <thread>
#include <vector>

using namespace svctest;

// All tests share one service, m_svc, started once. Tests that change passwords or switch a
// library off first register their own users, so the seeded users siswa and andi stay as the other
// tests expect. tokensExpire and busyHasherAnswers503 start their own Service with different
// options.
class TestServiceAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_svc.stop(); }

    void login_data();
    void login();
    void profileBalance_data();
    void profileBalance();
    void refreshRotatesThePair();
    void unknownOrMissingTokenEndsSignIn_data();
    void unknownOrMissingTokenEndsSignIn();
    void logoutEndsTheSession();
    void registration_data();
    void registration();
    void passwordChangeKeepsThisDeviceAndEndsOthers();
    void inactiveLibraryEndsTheSignIn();
    void oversizedBodyIsRefused();
    void malformedRequestsAnswer400_data();
    void malformedRequestsAnswer400();
    void tokensExpire();
    void unknownUserAnswersLikeAWrongPassword();
    void busyHasherAnswers503_data();
    void busyHasherAnswers503();

private:
    Service m_svc;
};

void TestServiceAuth::initTestCase() {
    QVERIFY2(m_svc.start(), qPrintable(m_svc.error()));
}

// Every row signs in with the digest of its password. Rows with status 200 check the role and the
// library, and all other rows check part of the message.
void TestServiceAuth::login_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("role");        // expected role on success
    QTest::addColumn<QString>("messagePart"); // expected part of the message on failure

    // kPassword is the password that each seeded user in these rows signs in with.
    const QString pw = QString::fromLatin1(kPassword);
    QTest::newRow("member") << "siswa" << pw << "TORAVI01" << 200 << "Anggota"
                            << "";
    QTest::newRow("member, second library") << "siswa" << pw << "HARAPAN02" << 200 << "Anggota"
                                            << "";
    // "SISWA" signs in as siswa with status 200, so user names are matched regardless of case.
    QTest::newRow("user name typed in capitals") << "SISWA" << pw << "TORAVI01" << 200 << "Anggota"
                                                 << "";
    QTest::newRow("member without tokens") << "andi" << pw << "TORAVI01" << 200 << "Anggota"
                                           << "";
    QTest::newRow("staff signs in with its own role")
        << "pustakawan" << pw << "TORAVI01" << 200 << "Pustakawan"
        << "";
    // NONAKTIF04 is refused with 403 even though the password is right, because the library is
    // inactive.
    QTest::newRow("inactive library") << "tamu" << pw << "NONAKTIF04" << 403 << ""
                                      << "Perpustakaan tidak aktif";
    // The wrong password and the unknown user (the next row) both give 401 with "password salah".
    // unknownUserAnswersLikeAWrongPassword compares the two replies byte for byte.
    QTest::newRow("wrong password") << "siswa"
                                    << "baca#2024"
                                    << "TORAVI01" << 401 << ""
                                    << "password salah";
    QTest::newRow("unknown user") << "siapa" << pw << "TORAVI01" << 401 << ""
                                  << "password salah";
    // andi can sign in to TORAVI01 (row "member without tokens") but is refused at HARAPAN02 with
    // 403 "tidak terdaftar".
    QTest::newRow("library of another school") << "andi" << pw << "HARAPAN02" << 403 << ""
                                               << "tidak terdaftar";
}

void TestServiceAuth::login() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, kode);
    QFETCH(int, status);
    QFETCH(QString, role);
    QFETCH(QString, messagePart);

    // The login body needs the library id, not the code. The row is only meaningful if the code
    // resolves to a non-empty id.
    const std::string lib = m_svc.libraryId(kode.toStdString());
    QVERIFY(!lib.empty());
    // The password field carries digest(password) rather than the text. The registration row
    // "password not a digest" shows that the service refuses plain text with 400.
    const Reply r = m_svc.post("/auth/login", json{{"username", username.toStdString()},
                                                   {"password", digest(password.toStdString())},
                                                   {"idPerpustakaan", lib}});
    QCOMPARE(r.status, status);
    // Failure rows end here. The empty role and messagePart of the success rows are never read.
    if (status != 200) {
        QVERIFY2(qs(r.message()).contains(messagePart), r.raw.c_str());
        return;
    }
    const json &res = r.result();
    QCOMPARE(qs(res["user"]["role"]["nama"].get<std::string>()), role);
    QCOMPARE(qs(res["user"]["perpustakaan"]["id"].get<std::string>()), qs(lib));
    QVERIFY(res["token"]["accessToken"].is_string());
    QVERIFY(res["token"]["refreshToken"].is_string());
    QVERIFY(res["token"]["accessToken"] != res["token"]["refreshToken"]);
    // Nothing derived from the password leaves the service.
    QVERIFY(r.raw.find("argon2") == std::string::npos);
    // kPassword's digest is exactly what the login body sent for the password rows that succeed,
    // so this shows the reply never echoes the password field.
    QVERIFY(r.raw.find(digest(kPassword)) == std::string::npos);
}

// The balance is compared as a string with two decimals: "150.00" for siswa and "0.00" for andi,
// who has no tokens.
void TestServiceAuth::profileBalance_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("balance");
    QTest::newRow("siswa") << "siswa"
                           << "150.00";
    QTest::newRow("andi") << "andi"
                          << "0.00";
}

void TestServiceAuth::profileBalance() {
    QFETCH(QString, username);
    QFETCH(QString, balance);
    const auto s = m_svc.login(username.toStdString(), "TORAVI01");
    QVERIFY(s);
    const Reply profile = m_svc.get("/auth/profile", s->access);
    QCOMPARE(profile.status, 200);
    // Profile reports the balance at result.token and validate reports it at result.user.token.
    // Both are compared with the same string, so the two endpoints must agree.
    QCOMPARE(qs(profile.result()["token"].get<std::string>()), balance);
    QCOMPARE(qs(profile.result()["perpustakaan"]["warnaDasar"].get<std::string>()),
             QStringLiteral("Zodedo"));
    QVERIFY(profile.result()["perpustakaan"]["isAktif"].get<bool>());

    const Reply validate = m_svc.post("/auth/validate", std::nullopt, s->access);
    QCOMPARE(validate.status, 200);
    QCOMPARE(qs(validate.result()["user"]["token"].get<std::string>()), balance);
    QVERIFY(validate.result()["user"]["perpustakaan"]["tahunBerdiri"].is_string());
    // Validate also carries version data, which the test only checks for an integer versionCode.
    QVERIFY(validate.result()["version"]["android"]["versionCode"].is_number_integer());
}

// A refresh sends the refresh token in the body together with the current access token. It must
// return a new pair in which both tokens differ from the old ones.
void TestServiceAuth::refreshRotatesThePair() {
    const auto s = m_svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    const Reply r = m_svc.post("/auth/refresh", json{{"refreshToken", s->refresh}}, s->access);
    QCOMPARE(r.status, 200);
    const std::string access = r.result()["token"]["accessToken"].get<std::string>();
    const std::string refresh = r.result()["token"]["refreshToken"].get<std::string>();
    QVERIFY(access != s->access);
    QVERIFY(refresh != s->refresh);
    QCOMPARE(m_svc.get("/auth/profile", access).status, 200);

    // The spent refresh token and the replaced access token are over.
    const Reply again = m_svc.post("/auth/refresh", json{{"refreshToken", s->refresh}});
    // The spent refresh token, sent again without an access token, gets 401. The old access token
    // is refused as well, so a refresh ends both members of the old pair.
    QCOMPARE(again.status, 401);
    QVERIFY(qs(again.message()).contains(QStringLiteral("Waktu login sudah habis")));
    QCOMPARE(m_svc.get("/auth/profile", s->access).status, 401);
}

// Three rows: an empty token stands for a missing one, then the literal text "null", then a token
// the service never issued.
void TestServiceAuth::unknownOrMissingTokenEndsSignIn_data() {
    QTest::addColumn<QString>("token");
    QTest::newRow("missing") << "";
    QTest::newRow("the word null") << "null";
    QTest::newRow("unknown") << "0123456789abcdef";
}

void TestServiceAuth::unknownOrMissingTokenEndsSignIn() {
    QFETCH(QString, token);
    const Reply r = m_svc.get("/auth/profile", token.toStdString());
    QCOMPARE(r.status, 401);
    QVERIFY(!r.message().empty());
    // The text "Waktu login sudah habis" is required only for the unknown token. For the missing
    // token and "null", any non-empty message is enough.
    if (!token.isEmpty() && token != QStringLiteral("null"))
        QVERIFY(qs(r.message()).contains(QStringLiteral("Waktu login sudah habis")));
}

void TestServiceAuth::logoutEndsTheSession() {
    const auto s = m_svc.login("andi", "TORAVI01");
    QVERIFY(s);
    QCOMPARE(m_svc.post("/auth/logout", std::nullopt, s->access).status, 200);
    QCOMPARE(m_svc.get("/auth/profile", s->access).status, 401);
    // The refresh token is refused after logout too, so logout ends the whole pair and not just
    // the access token.
    QCOMPARE(m_svc.post("/auth/refresh", json{{"refreshToken", s->refresh}}).status, 401);
}

// Each body is stored as JSON text, so that the row "field missing" can hold hand-written text
// beside the built ones.
void TestServiceAuth::registration_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");

    // Every built body uses the digest of "Rahasia#1". The successful rows then sign in with the
    // text "Rahasia#1" through login().
    const std::string d = digest("Rahasia#1");
    // extra entries overwrite or add to the base fields. For example, {"password", "Rahasia#1"}
    // replaces the digest with plain text (400), and {"email", 5} turns the email into a number
    // (400).
    auto body = [&](const std::string &user, const std::string &kode, json extra = json::object()) {
        json j = {
            {"username", user},     {"email", user + "@mail.example"}, {"password", d},
            {"nama", "Murid Baru"}, {"jenisKelamin", "Perempuan"},     {"kodePerpustakaan", kode}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            j[it.key()] = it.value();
        return QString::fromStdString(j.dump());
    };
    // Each row uses its own name, murid1 to murid7, so that only the row that reuses "siswa" meets
    // an existing name and gets 409.
    QTest::newRow("new member") << body("murid1", "CENDEKIA03", {{"noTelepon", "0812"}}) << 201;
    QTest::newRow("without phone") << body("murid2", "TORAVI01") << 201;
    QTest::newRow("name taken") << body("siswa", "TORAVI01") << 409;
    // The base body is valid, and only the password differs, so the 400 can only come from the
    // undigested password.
    QTest::newRow("password not a digest")
        << body("murid3", "TORAVI01", {{"password", "Rahasia#1"}}) << 400;
    QTest::newRow("unknown library") << body("murid4", "TIDAKADA") << 404;
    QTest::newRow("inactive library") << body("murid5", "NONAKTIF04") << 403;
    QTest::newRow("wrong type") << body("murid6", "TORAVI01", {{"email", 5}}) << 400;
    // This body holds only username, so every other required field is missing.
    QTest::newRow("field missing") << QStringLiteral("{\"username\":\"murid7\"}") << 400;
}

void TestServiceAuth::registration() {
    QFETCH(QString, body);
    QFETCH(int, status);
    const Reply r = m_svc.postRaw("/auth/register", body.toStdString());
    QCOMPARE(r.status, status);
    // Failed registrations only need a non-empty message. The user data below is checked for 201
    // rows alone.
    if (status != 201) {
        QVERIFY(!r.message().empty());
        return;
    }
    // The sent body is parsed again, so that the name and library code come from exactly what the
    // row posted.
    const json sent = json::parse(body.toStdString());
    const json &user = r.result()["user"];
    QCOMPARE(qs(user["username"].get<std::string>()), qs(sent["username"].get<std::string>()));
    QVERIFY(user["isAktif"].get<bool>());
    QVERIFY(user["poin"].is_number_integer());
    // The new member can sign in to the library named by the code.
    QVERIFY(m_svc.login(sent["username"].get<std::string>(),
                        sent["kodePerpustakaan"].get<std::string>(), "Rahasia#1"));
}

// Registers gantipass so that changing its password cannot disturb the seeded users of the other
// tests. The sign-ins here and other stand for two devices of the same user.
void TestServiceAuth::passwordChangeKeepsThisDeviceAndEndsOthers() {
    const Reply reg = m_svc.post("/auth/register", json{{"username", "gantipass"},
                                                        {"email", "gantipass@mail.example"},
                                                        {"password", digest("Lama#2024")},
                                                        {"nama", "Ganti Password"},
                                                        {"jenisKelamin", "Laki-laki"},
                                                        {"kodePerpustakaan", "TORAVI01"}});
    QCOMPARE(reg.status, 201);
    const auto here = m_svc.login("gantipass", "TORAVI01", "Lama#2024");
    const auto other = m_svc.login("gantipass", "TORAVI01", "Lama#2024");
    QVERIFY(here && other);

    // A wrong current password answers 400. The later successful change with "Lama#2024" shows
    // that this failed attempt left the password as it was.
    const Reply wrong = m_svc.patch(
        "/auth/change-password",
        json{{"currentPassword", digest("Salah#2024")}, {"newPassword", digest("Baru#2025")}},
        here->access);
    QCOMPARE(wrong.status, 400);

    const Reply changed = m_svc.patch(
        "/auth/change-password",
        json{{"currentPassword", digest("Lama#2024")}, {"newPassword", digest("Baru#2025")}},
        here->access);
    QCOMPARE(changed.status, 200);
    // fresh is the access token that the change returns. It is the only access token of this user
    // that still works afterwards.
    const std::string fresh = changed.result()["token"]["accessToken"].get<std::string>();
    QVERIFY(changed.result()["perpustakaan"]["tahunBerdiri"].is_number_integer());

    // Every token from before the change is over, also the one that asked for it...
    for (const Reply &r :
         {m_svc.get("/auth/profile", here->access), m_svc.get("/auth/profile", other->access),
          m_svc.post("/auth/refresh", json{{"refreshToken", other->refresh}})}) {
        // Each of these three requests (the old access token of both devices, and the other
        // device's refresh token) must end with 401 and a message containing "mengubah password".
        QCOMPARE(r.status, 401);
        QVERIFY2(qs(r.message()).contains(QStringLiteral("mengubah password")), r.raw.c_str());
    }
    // ...but this device goes on with the fresh access token and the refresh token it holds.
    QCOMPARE(m_svc.get("/auth/profile", fresh).status, 200);
    // here's refresh token, issued before the change, still refreshes. Only the device that asked
    // for the change keeps its refresh token.
    const Reply refreshed = m_svc.post("/auth/refresh", json{{"refreshToken", here->refresh}});
    QCOMPARE(refreshed.status, 200);
    QCOMPARE(
        m_svc.get("/auth/profile", refreshed.result()["token"]["accessToken"].get<std::string>())
            .status,
        200);
    // After the change, "Lama#2024" no longer signs in and "Baru#2025" does.
    QVERIFY(!m_svc.login("gantipass", "TORAVI01", "Lama#2024"));
    QVERIFY(m_svc.login("gantipass", "TORAVI01", "Baru#2025"));
}

// Uses CENDEKIA03 with a newly registered member rather than switching off TORAVI01, which the
// other tests sign in to. The library is switched back on at the end.
void TestServiceAuth::inactiveLibraryEndsTheSignIn() {
    const Reply reg = m_svc.post("/auth/register", json{{"username", "muridcendekia"},
                                                        {"email", "muridcendekia@mail.example"},
                                                        {"password", digest(kPassword)},
                                                        {"nama", "Murid Cendekia"},
                                                        {"jenisKelamin", "Perempuan"},
                                                        {"kodePerpustakaan", "CENDEKIA03"}});
    QCOMPARE(reg.status, 201);
    const auto s = m_svc.login("muridcendekia", "CENDEKIA03");
    QVERIFY(s);
    QCOMPARE(m_svc.get("/auth/profile", s->access).status, 200);

    QVERIFY(m_svc.sql("UPDATE perpustakaan SET is_aktif = 0 WHERE kode = 'CENDEKIA03'"));
    // The existing sign-in ends with 401 on both profile and refresh, with "Perpustakaan tidak
    // aktif".
    for (const Reply &r : {m_svc.get("/auth/profile", s->access),
                           m_svc.post("/auth/refresh", json{{"refreshToken", s->refresh}})}) {
        QCOMPARE(r.status, 401);
        QVERIFY2(qs(r.message()).contains(QStringLiteral("Perpustakaan tidak aktif")),
                 r.raw.c_str());
    }
    // A new sign-in to the switched-off library gets 403 with the same text, like the "inactive
    // library" login row.
    const Reply again = m_svc.post("/auth/login", json{{"username", "muridcendekia"},
                                                       {"password", digest(kPassword)},
                                                       {"idPerpustakaan", s->libraryId}});
    QCOMPARE(again.status, 403);
    QVERIFY(qs(again.message()).contains(QStringLiteral("Perpustakaan tidak aktif")));
    QVERIFY(m_svc.sql("UPDATE perpustakaan SET is_aktif = 1 WHERE kode = 'CENDEKIA03'"));
}

void TestServiceAuth::oversizedBodyIsRefused() {
    // The email alone is 200 × 1024 = 204800 characters, and the JSON wrapper makes the body a
    // little longer. It must be refused with 413.
    const std::string big = json{{"email", std::string(200 * 1024, 'a')}}.dump();
    const Reply r = m_svc.postRaw("/auth/forgot-password", big);
    QCOMPARE(r.status, 413);
    QVERIFY(!r.message().empty());
}

// Each body is posted raw, so invalid JSON reaches the service unchanged. Every row must answer
// 400 with a message.
void TestServiceAuth::malformedRequestsAnswer400_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("login, not JSON") << "/auth/login"
                                     << "{username: siswa";
    QTest::newRow("login, array") << "/auth/login"
                                  << "[1, 2]";
    QTest::newRow("login, number as name")
        << "/auth/login"
        << "{\"username\": 5, \"password\": \"x\", \"idPerpustakaan\": \"y\"}";
    QTest::newRow("login, empty body") << "/auth/login"
                                       << "";
    QTest::newRow("refresh, object as token") << "/auth/refresh"
                                              << "{\"refreshToken\": {}}";
    QTest::newRow("forgot, bad address") << "/auth/forgot-password"
                                         << "{\"email\": \"bukan\"}";
    // 5000 unclosed brackets nest arrays 5000 deep. The request must still answer 400, and the
    // public lookup afterwards shows the service still answers.
    QTest::newRow("register, deep nesting")
        << "/auth/register" << QString(QStringLiteral("[")).repeated(5000);
}

void TestServiceAuth::malformedRequestsAnswer400() {
    QFETCH(QString, path);
    QFETCH(QString, body);
    // After every row, the public library lookup, which needs no token, must still answer 200.
    const Reply r = m_svc.postRaw(path.toStdString(), body.toStdString());
    QCOMPARE(r.status, 400);
    QVERIFY(!r.message().empty());
    // Still serving afterwards.
    QCOMPARE(m_svc.get("/perpustakaan/TORAVI01").status, 200);
}

// A separate service is started with small --access-ttl and --refresh-ttl values, so that both
// tokens expire within the test's wait limits while the shared m_svc is left alone.
void TestServiceAuth::tokensExpire() {
    Service shortLived;
    QVERIFY2(shortLived.start({QStringLiteral("--access-ttl"), QStringLiteral("1"),
                               QStringLiteral("--refresh-ttl"), QStringLiteral("4")}),
             qPrintable(shortLived.error()));
    const auto s = shortLived.login("siswa", "TORAVI01");
    QVERIFY(s);
    QCOMPARE(shortLived.get("/auth/profile", s->access).status, 200);

    Reply expired;
    // Polls validate for up to 5000 ms until it answers 401. expired keeps the last reply, so its
    // message can be checked below.
    QTRY_VERIFY_WITH_TIMEOUT(
        (expired = shortLived.post("/auth/validate", std::nullopt, s->access)).status == 401, 5000);
    // The exact text "Akses token expired" differs from "Waktu login sudah habis", which a spent
    // or timed-out refresh token gets.
    QCOMPARE(qs(expired.message()), QStringLiteral("Akses token expired"));

    // After the access token expires, the refresh token still gives a new pair, and the new access
    // token works.
    const Reply refreshed = shortLived.post("/auth/refresh", json{{"refreshToken", s->refresh}});
    QCOMPARE(refreshed.status, 200);
    QCOMPARE(
        shortLived
            .get("/auth/profile", refreshed.result()["token"]["accessToken"].get<std::string>())
            .status,
        200);

    // A second sign-in left alone until its refresh token is over.
    const auto idle = shortLived.login("andi", "TORAVI01");
    QVERIFY(idle);
    // The idle sign-in makes no requests. Its time starts here, just after the login reply.
    const qint64 idleSince = QDateTime::currentMSecsSinceEpoch();
    // QTRY is used only to wait: the condition becomes true after 4200 ms, well inside the 7000 ms
    // limit, and nothing is sent in the meantime.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > idleSince + 4200, 7000);
    // The refresh token left unused for the whole wait is refused with 401 "Waktu login sudah
    // habis".
    const Reply over = shortLived.post("/auth/refresh", json{{"refreshToken", idle->refresh}});
    QCOMPARE(over.status, 401);
    QVERIFY(qs(over.message()).contains(QStringLiteral("Waktu login sudah habis")));
}

void TestServiceAuth::unknownUserAnswersLikeAWrongPassword() {
    const std::string lib = m_svc.libraryId("TORAVI01");
    auto attempt = [&](const std::string &username, const std::string &password) {
        return m_svc.post(
            "/auth/login",
            json{{"username", username}, {"password", digest(password)}, {"idPerpustakaan", lib}});
    };
    const Reply wrong = attempt("andi", "Salah#2024");
    const Reply unknown = attempt("belumterdaftar", kPassword);
    QCOMPARE(wrong.status, 401);
    QCOMPARE(unknown.status, wrong.status);
    // The raw bodies and content types must be identical, so a reply for an unknown name cannot be
    // told apart from one for a wrong password.
    QCOMPARE(qs(unknown.raw), qs(wrong.raw));
    QCOMPARE(qs(unknown.contentType), qs(wrong.contentType));
}

// The unknown name expects 401, the same as the wrong password, in every reply that is not 503.
void TestServiceAuth::busyHasherAnswers503_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status"); // the answer when the hasher has room
    QTest::newRow("member, right password") << "siswa" << QString::fromLatin1(kPassword) << 200;
    QTest::newRow("member, wrong password") << "siswa"
                                            << "Salah#2024" << 401;
    // An unknown name is hashed like any other: it meets a busy hasher the same way.
    QTest::newRow("unknown name") << "belumterdaftar" << QString::fromLatin1(kPassword) << 401;
}

// One hash thread and a queue of 0 leave no room for a second sign-in while one is being hashed.
// The high --throttle-account and --throttle-address values let up to 400 sign-ins of one account
// from one address run without those limits.
void TestServiceAuth::busyHasherAnswers503() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(int, status);
    // One hashing thread and no queue: two sign-ins that meet there cannot both be served.
    Service tiny;
    // A fresh service for each row, so that the previous row's bursts leave nothing in it.
    QVERIFY2(tiny.start({QStringLiteral("--hash-threads"), QStringLiteral("1"),
                         QStringLiteral("--hash-queue"), QStringLiteral("0"),
                         QStringLiteral("--throttle-account"), QStringLiteral("100000"),
                         QStringLiteral("--throttle-address"), QStringLiteral("100000")}),
             qPrintable(tiny.error()));
    const json body = {{"username", username.toStdString()},
                       {"password", digest(password.toStdString())},
                       {"idPerpustakaan", tiny.libraryId("TORAVI01")}};

    // Bursts of simultaneous sign-ins until two of them meet at the hasher.
    constexpr int kBurst = 8;
    // Rounds stop at the first round that contains a 503, and there are at most 50 rounds of 8
    // sign-ins.
    bool turnedAway = false;
    for (int round = 0; round < 50 && !turnedAway; ++round) {
        // replies is sized before the threads start, and each thread writes only its own slot i.
        // The slots are read only after every join().
        std::vector<Reply> replies(kBurst);
        std::vector<std::thread> threads;
        for (int i = 0; i < kBurst; ++i)
            threads.emplace_back(
                [&, i] { replies[static_cast<size_t>(i)] = tiny.post("/auth/login", body); });
        for (auto &t : threads)
            t.join();
        // Every reply that is not 503 must carry the row's usual status. So the only effect of a
        // busy hasher is the turned-away replies, each with the exact "Server sedang sibuk" text.
        for (const Reply &r : replies) {
            if (r.status == 503) {
                turnedAway = true;
                QCOMPARE(qs(r.message()),
                         QStringLiteral("Server sedang sibuk, coba lagi sebentar lagi"));
            } else {
                QCOMPARE(r.status, status);
            }
        }
    }
    // The test fails if no two sign-ins overlapped in 50 rounds.
    QVERIFY(turnedAway);
    // Busy leaves nothing behind: once the burst is answered, sign-ins one after another are
    // served as usual.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tiny.post("/auth/login", body).status, status);
    // The public lookup, which does not use the hasher, still answers 200 after the bursts.
    QCOMPARE(tiny.get("/perpustakaan/TORAVI01").status, 200);
}

QTEST_GUILESS_MAIN(TestServiceAuth)
#include "tst_service_auth.moc"
