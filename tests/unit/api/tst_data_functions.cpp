/*
 * Tests the api data functions against a ScriptServer that records each request it receives. Each
 * scripted path gets a fixed reply, and any other path gets a fallback reply. initTestCase points
 * APIPath at that server so every call lands there. requestIsExact takes its cases from
 * data_cases::cases() and checks that each call sends one request with the listed method, path,
 * query and body. The other tests script one path each and check how the reply is read into the
 * returned record.
 */
#include "api/api_path.h"
#include "api/faq/faq_data.h"
#include "api/koleksi/koleksi_data.h"
#include "api/transaksi/transaksi_data.h"
#include "api/voucher/voucher_data.h"
#include "api/wishlist/wishlist_data.h"
#include "config/settings.h"
#include "data_function_cases.h"
#include "prefs/shared_preferences_manager.h"
#include "script_server.h"

#include <QtTest>

#include <qcoro/qcorotask.h>

#include <functional>

using namespace Qt::StringLiterals;
using api::Json;

using namespace data_cases;

// Every data function sends exactly its method, path, query and body.
class TestDataFunctions : public QObject {
    Q_OBJECT

    ScriptServer *server = nullptr;

private slots:
    // The fallback answers any path nobody scripted with 200 and an empty result object, so every
    // case in requestIsExact gets a reply.
    void initTestCase() {
        server = new ScriptServer(this);
        server->setFallback([](const ScriptServer::Request &) {
            return ScriptServer::Reply::json(200, {{"result", nlohmann::ordered_json::object()}});
        });
        Settings::Values values;
        values.apiUrl = server->url();
        APIPath::setBaseUrl(values.apiUrl);
    }

    // Rows carry only an index, and the test calls cases() again to get the Case. cases() must
    // therefore return the same list in the same order on each call.
    void requestIsExact_data() {
        QTest::addColumn<int>("index");
        const auto all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }
    void requestIsExact() {
        QFETCH(int, index);
        const Case c = cases().at(index);
        // Clearing first makes the count of one cover only the requests made by this case.
        server->clearRequests();
        c.call();
        QCOMPARE(server->requests().size(), 1);
        const auto &r = server->requests().first();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.path, c.path);
        QCOMPARE(r.query, c.query);
        QCOMPARE(r.body, c.body);
        // The Content-Type check only runs when a body is expected.
        if (!c.body.isEmpty())
            QVERIFY(r.header("Content-Type").startsWith("application/json"));
        // Every body-carrying request announces its length, also an empty one.
        if (c.method != "GET")
            QCOMPARE(r.header("Content-Length"), QByteArray::number(c.body.size()));
    }

    void answerIsReadIntoItsRecord() {
        server->on("/auth/login", ScriptServer::Reply::json(200, nlohmann::ordered_json::parse(R"(
            {"result": {"user": {"id": "usr-01", "role": {"nama": "Anggota"},
                                 "perpustakaan": {"id": "perp-01"}},
                        "token": {"accessToken": "a1", "refreshToken": "r1"}}})")));
        // QCoro::waitFor runs the coroutine to its end before the reply is inspected.
        const auto r = QCoro::waitFor(api::auth::login(u"perp-01"_s, u"d"_s, u"siswa"_s));
        QVERIFY(r.data);
        QCOMPARE(*r.data->user->role->nama, u"Anggota"_s);
        QCOMPARE(*r.data->user->perpustakaan->id, u"perp-01"_s);
        QCOMPARE(*r.data->token->refreshToken, u"r1"_s);
        QCOMPARE(r.statusCode, 200);
    }

    // The reply's listFAQ is an object, which the FAQ reader refuses. The result then has no data
    // but keeps the HTTP status and a non-empty message.
    void unreadableAnswerGivesNoRecord() {
        server->on("/faq", ScriptServer::Reply::json(200, nlohmann::ordered_json::parse(
                                                              R"({"result": {"listFAQ": {}}})")));
        const auto r = QCoro::waitFor(api::faq::getFaq());
        QVERIFY(!r.data);
        QCOMPARE(r.statusCode, 200);
        QVERIFY(!r.message().isEmpty());
    }

    // Only the status decides whether the book is held. A 200 with an empty body still counts as
    // held, and a 404 with a message does not.
    void collectionCheckIsRawAndReportsAbsence_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("held");
        QTest::newRow("held, empty body") << 200 << QByteArray() << true;
        QTest::newRow("held, entry") << 200 << QByteArray(R"({"result":{"id":"k1"}})") << true;
        QTest::newRow("not held") << 404 << QByteArray(R"({"message":"Tidak ada"})") << false;
    }
    void collectionCheckIsRawAndReportsAbsence() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, held);
        // A text reply lets the empty body be served as it is, under a JSON content type.
        server->on("/koleksi/check/bk-9",
                   ScriptServer::Reply::text(status, body, "application/json"));
        const auto r = QCoro::waitFor(api::koleksi::checkCollection(u"bk-9"_s));
        QCOMPARE(r.data.has_value(), held);
    }

    // hashString must return SHA-256 as lowercase hex. The empty row expects the standard digest
    // of zero bytes, and the last row covers non-ASCII input.
    void hashStringIsLowercaseSha256_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty")
            << QString() << u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s;
        QTest::newRow("demo password")
            << u"Baca#2024"_s
            << u"5e076c7881cd1e037227aa5a316dacbd3ed46f949b416173f624b05a5d26bdcd"_s;
        QTest::newRow("utf-8")
            << u"kata sandi é"_s
            << u"ef23446b065188eac47b5252d9bf81005fc29e145df97a2b91c510288d28db77"_s;
    }
    void hashStringIsLowercaseSha256() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(api::auth::hashString(text), digest);
    }
};

QTEST_GUILESS_MAIN(TestDataFunctions)
#include "tst_data_functions.moc"
