/*
 * Drives APIClient against a local ScriptServer that each test scripts with replies per path. It
 * then checks the typed APIResponse, the raw HttpResult and the requests the server recorded. init
 * runs before every test function and builds a fresh server, a client with short timeouts and a
 * temporary directory, then points APIPath's process-wide base URL at the server, so a test that
 * replaces the server or the URL leaves nothing behind for the next. Data-driven tests pair a
 * _data function that adds rows with a body that fetches them. QCoro::waitFor turns each coroutine
 * call into a blocking one. Book and Count are the record types read from an answer's result
 * member.
 */
#include "api/api_client.h"
#include "api/api_path.h"
#include "config/settings.h"
#include "log_capture.h"
#include "script_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;
using Ending = ScriptServer::Reply::Ending;

namespace {

// A record in the shape of the service's: every member optional, a wrong type fails the read.
struct Book {
    // Left empty when the member is missing or null, so a readable answer without an id still
    // yields a Book whose id is empty.
    std::optional<QString> id;
    // Returns nullopt for a non-object or a non-string id; the "wrong member type" and "result not
    // an object" rows expect the client to report that as an unreadable answer.
    static std::optional<Book> fromJson(const ordered_json &object) {
        if (!object.is_object())
            return std::nullopt;
        Book book;
        const auto it = object.find("id");
        // Null is handled like absence, so {"id": null} reads as a Book with no id rather than
        // failing.
        if (it != object.end() && !it->is_null()) {
            if (!it->is_string())
                return std::nullopt;
            book.id = QString::fromStdString(it->get<std::string>());
        }
        return book;
    }
};

// A reader that throws, as a strict generated reader would.
struct Count {
    int n = 0;
    // at() throws when "n" is missing and get<int>() throws for a non-number;
    // throwingReaderGivesNoRecord expects the client to turn that into an unreadable answer
    // instead of letting it escape.
    static Count fromJson(const ordered_json &object) { return Count{object.at("n").get<int>()}; }
};

// Only the path is set; the four other members are value-initialised from empty braces.
APIParam<Book> bookParam(const QString &path) {
    return APIParam<Book>{path, {}, {}, {}, {}};
}

// Yields an empty array when the file cannot be opened, so a comparison with expected contents
// fails instead of crashing.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types through data rows.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(AnswerKind)

class TestApiClient : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptServer> server;
    // The client is reset before the server in cleanup. The temporary directory is replaced on the
    // next init, which removes the previous one.
    std::unique_ptr<APIClient> client;
    std::unique_ptr<QTemporaryDir> dir;

    // Blocks until the GET finishes; the default path is the route most tests script.
    APIResponse<Book> getBook(const QString &path = u"/book"_s) {
        return QCoro::waitFor(client->get(bookParam(path)));
    }

private slots:
    void init() {
        server = std::make_unique<ScriptServer>();
        client = std::make_unique<APIClient>();
        // Both values are far below the 5000 ms delays that the time-out rows script, so those
        // rows end as connection errors quickly.
        client->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
        dir = std::make_unique<QTemporaryDir>();
        Settings::Values values;
        // The base URL lives in APIPath, not in the client, and is set again here because some
        // tests point it at a port nobody listens on.
        values.apiUrl = server->url();
        APIPath::setBaseUrl(values.apiUrl);
    }
    void cleanup() {
        // The server may already be null in tests that reset it; resetting an empty unique_ptr
        // does nothing.
        client.reset();
        server.reset();
    }

    void successReadsTheResult_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<std::optional<QString>>("id");
        QTest::newRow("json") << Reply::json(200, {{"result", {{"id", "b1"}}}})
                              << std::optional(u"b1"_s);
        // A JSON object sent with a text content type is still expected to be read as JSON.
        QTest::newRow("json object sent as text")
            << Reply::text(200, R"({"result": {"id": "b2"}})") << std::optional(u"b2"_s);
        QTest::newRow("201") << Reply::json(201, {{"result", {{"id", "b3"}}}})
                             << std::optional(u"b3"_s);
        // An empty body, a 204, a missing result and a null result all count as success with a
        // Book whose id is empty.
        QTest::newRow("empty body") << Reply::text(200, "") << std::optional<QString>();
        QTest::newRow("204 without body") << Reply::text(204, "", "") << std::optional<QString>();
        QTest::newRow("no result")
            << Reply::json(200, {{"message", "ok"}}) << std::optional<QString>();
        QTest::newRow("null result")
            << Reply::json(200, {{"result", nullptr}}) << std::optional<QString>();
    }
    void successReadsTheResult() {
        QFETCH(Reply, reply);
        QFETCH(std::optional<QString>, id);
        server->on("/book", reply);
        const auto response = getBook();
        // Present in every row, including those with no result at all.
        QVERIFY(response.data);
        QCOMPARE(response.data->id, id);
        QCOMPARE(response.statusCode, std::optional(reply.status));
        // A success leaves the error variant holding monostate.
        QVERIFY(std::holds_alternative<std::monostate>(response.error));
    }

    void unreadableSuccessGivesNoRecord_data() {
        QTest::addColumn<Reply>("reply");
        // Each row has status 200 but cannot yield a Book: not JSON, a top-level array or string,
        // or a result that Book::fromJson rejects.
        QTest::newRow("not json") << Reply::text(200, "<html>Server busy</html>", "text/html");
        QTest::newRow("json array") << Reply::json(200, ordered_json::array({1, 2}));
        QTest::newRow("json text") << Reply::json(200, "result");
        QTest::newRow("wrong member type") << Reply::json(200, {{"result", {{"id", 5}}}});
        QTest::newRow("result not an object") << Reply::json(200, {{"result", "b1"}});
    }
    void unreadableSuccessGivesNoRecord() {
        QFETCH(Reply, reply);
        server->on("/book", reply);
        // The warning must appear; it is also kept out of the test output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
        const auto response = getBook();
        QVERIFY(!response.data);
        // The status is still reported, and an unreadable answer is not a connection error.
        QCOMPARE(response.statusCode, std::optional(200));
        QVERIFY(!response.isConnectionError());
        QCOMPARE(response.message(), APIClient::unreadableAnswerMessage());
    }

    // Nesting a hostile server might send: read as unreadable, never as a JSON value.
    void deeplyNestedAnswersAreNotRead() {
        // With depth 200000 the body holds 400000 bracket bytes as the id's value.
        const int depth = 200000;
        const QByteArray nested =
            R"({"result": {"id": )" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}}";
        server->on("/book", Reply::text(200, nested));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
        const auto success = getBook();
        QVERIFY(!success.data);
        QCOMPARE(success.message(), APIClient::unreadableAnswerMessage());

        // The same nesting in an error answer: it must be kept, not read as a JSON value.
        server->on("/book", Reply::text(401, R"({"message": )" + QByteArray(depth, '[') +
                                                 QByteArray(depth, ']') + "}"));
        const auto failure = getBook();
        // Callers copy responses and read their message; both recurse through the JSON.
        const auto copy = failure;
        // The body is kept as a JSON string (as in the "500 in text" row), so there is no message
        // member to read and message() is empty.
        QCOMPARE(copy.message(), QString());
        QCOMPARE(copy.statusCode, std::optional(401));
        QVERIFY(copy.errorBody() && copy.errorBody()->is_string());
    }

    void throwingReaderGivesNoRecord() {
        // "seven" makes get<int>() throw; the second request on the same path shows the client
        // still works after the failure.
        server->on("/count", Reply::json(200, {{"result", {{"n", "seven"}}}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
        const auto response =
            QCoro::waitFor(client->get(APIParam<Count>{u"/count"_s, {}, {}, {}, {}}));
        QVERIFY(!response.data);
        QCOMPARE(response.message(), APIClient::unreadableAnswerMessage());

        server->on("/count", Reply::json(200, {{"result", {{"n", 7}}}}));
        const auto good = QCoro::waitFor(client->get(APIParam<Count>{u"/count"_s, {}, {}, {}, {}}));
        QVERIFY(good.data);
        QCOMPARE(good.data->n, 7);
    }

    void errorStatusCarriesItsBody_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QByteArray>("errorJson");
        // An error body read as JSON is kept as parsed; text becomes a JSON string, and an empty
        // body becomes null.
        QTest::newRow("404") << Reply::json(404, {{"message", "Buku tidak ditemukan"}})
                             << QByteArray(R"({"message":"Buku tidak ditemukan"})");
        QTest::newRow("500 in text")
            << Reply::text(500, "upstream down") << QByteArray(R"("upstream down")");
        QTest::newRow("403 empty") << Reply::text(403, "") << QByteArray("null");
        // A 302 with no Location is treated as an error status with a null body, not as a
        // redirect.
        QTest::newRow("302 without location") << Reply::text(302, "") << QByteArray("null");
    }
    void errorStatusCarriesItsBody() {
        QFETCH(Reply, reply);
        QFETCH(QByteArray, errorJson);
        server->on("/book", reply);
        const auto response = getBook();
        QVERIFY(!response.data);
        QCOMPARE(response.statusCode, std::optional(reply.status));
        QVERIFY(response.errorBody());
        QCOMPARE(QByteArray::fromStdString(response.errorBody()->dump()), errorJson);
    }

    void brokenTransfersAreConnectionErrors_data() {
        QTest::addColumn<Reply>("reply");
        // Each row takes the same long 200 body and breaks it differently; the last row shows a
        // broken transfer counts as a connection error even when the status was an error.
        const auto body = Reply::json(200, {{"result", {{"id", std::string(2000, 'x')}}}});
        QTest::newRow("dropped") << Reply(body).endingWith(Ending::Drop);
        QTest::newRow("cut short") << Reply(body).endingWith(Ending::CutShort);
        QTest::newRow("stalled between chunks") << Reply(body).endingWith(Ending::Stall);
        QTest::newRow("answer too late") << Reply(body).delayed(5000);
        QTest::newRow("error cut short")
            << Reply::json(404, {{"message", std::string(2000, 'x')}}).endingWith(Ending::CutShort);
    }
    void brokenTransfersAreConnectionErrors() {
        QFETCH(Reply, reply);
        server->on("/book", reply);
        const auto response = getBook();
        QVERIFY(!response.data);
        QVERIFY(response.isConnectionError());
        // No status is reported even if a status line arrived before the transfer broke.
        QCOMPARE(response.statusCode, std::nullopt);
    }

    void noServerIsAConnectionError() {
        Settings::Values values;
        values.apiUrl = server->url();
        // The base URL is set to the address the server had, so the request goes to a closed port.
        server.reset(); // nobody listens on that port any more
        APIPath::setBaseUrl(values.apiUrl);
        QVERIFY(getBook().isConnectionError());
    }

    // One rule tells a service in trouble (or a gateway in front of it) from a service that
    // says no; the start-up check and the interceptor decide by it.
    void answerKindTellsTroubleFromRefusal_data() {
        // kind comes from the typed get; rawKind comes from send, which reads no record.
        QTest::addColumn<Reply>("reply"); // status 0: nobody listens
        QTest::addColumn<AnswerKind>("kind");
        QTest::addColumn<AnswerKind>("rawKind"); // before the record is read
        const auto said = [](int status) {
            return Reply::json(status, {{"message", "Waktu login sudah habis"}});
        };
        const auto gatewayPage = [](int status) {
            return Reply::text(status, "<html><body>Gateway</body></html>", "text/html");
        };
        using K = AnswerKind;
        // As the rows show: 400, 401 and 403 with a text message are Refused; 404 with a message
        // is Rejected; 408, 429 and 5xx are ServiceTrouble whatever the body; 401 or 403 without a
        // text message, or with a gateway page, is ServiceTrouble; time-outs and refused
        // connections are NoAnswer.
        QTest::newRow("200") << Reply::json(200, {{"result", {{"id", "b1"}}}}) << K::Success
                             << K::Success;
        QTest::newRow("400 with message") << said(400) << K::Refused << K::Refused;
        QTest::newRow("401 with message") << said(401) << K::Refused << K::Refused;
        QTest::newRow("403 with message") << said(403) << K::Refused << K::Refused;
        QTest::newRow("403 gateway page")
            << gatewayPage(403) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("401 message not text")
            << Reply::json(401, {{"message", 7}}) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("401 empty")
            << Reply::text(401, "") << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("404 with message") << said(404) << K::Rejected << K::Rejected;
        QTest::newRow("408") << said(408) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("429") << said(429) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("500") << said(500) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("502 gateway page")
            << gatewayPage(502) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("503 with message") << said(503) << K::ServiceTrouble << K::ServiceTrouble;
        QTest::newRow("504 gateway page")
            << gatewayPage(504) << K::ServiceTrouble << K::ServiceTrouble;
        // The only row where the two kinds differ: the raw answer is a 200, but the record cannot
        // be read.
        QTest::newRow("200 not json") << Reply::text(200, "<html>maintenance</html>", "text/html")
                                      << K::ServiceTrouble << K::Success;
        QTest::newRow("time-out") << Reply(said(200)).delayed(5000) << K::NoAnswer << K::NoAnswer;
        QTest::newRow("refused connection") << Reply::text(0, "") << K::NoAnswer << K::NoAnswer;
    }
    void answerKindTellsTroubleFromRefusal() {
        QFETCH(Reply, reply);
        QFETCH(AnswerKind, kind);
        QFETCH(AnswerKind, rawKind);
        // Status 0 marks the row that needs nobody listening, so the server is destroyed instead
        // of scripted.
        if (reply.status == 0) {
            const QString gone = server->url();
            server.reset(); // nobody listens on that port any more
            APIPath::setBaseUrl(gone);
        } else {
            server->on("/book", reply);
        }
        // Only the row whose record fails to read logs the warning.
        if (kind == AnswerKind::ServiceTrouble && rawKind == AnswerKind::Success)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
        const auto response = getBook();
        QCOMPARE(response.answerKind(), kind);
        // Only Refused counts as refused; a 404 Rejected does not.
        QCOMPARE(response.isRefused(), kind == AnswerKind::Refused);
        QCOMPARE(response.data.has_value(), kind == AnswerKind::Success);

        // Only the path is set, so the raw send skips record reading and a 200 HTML page stays
        // Success.
        HttpRequest raw;
        raw.path = u"/book"_s;
        QCOMPARE(QCoro::waitFor(client->send(raw)).answerKind(), rawKind);
    }

    void requestsCarryMethodBodyAndQuery_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("PATCH") << QByteArray("PATCH");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }
    void requestsCarryMethodBodyAndQuery() {
        QFETCH(QByteArray, method);
        server->on("/wishlist", Reply::json(200, {{"result", {}}}));
        APIParam<ordered_json> param;
        param.path = APIPath::wishlist();
        // ordered_json keeps insertion order, so the body is compared byte for byte as zeta,
        // alpha, nested rather than sorted.
        param.data = ordered_json{{"zeta", 1}, {"alpha", "dua"}, {"nested", {{"b", true}}}};
        // Brackets, spaces and & are percent-encoded (space as %20, not +), true and 2 are written
        // as text, and null becomes an empty value, giving "tipe=".
        param.queryParameters = ordered_json{{"buku[judul][lke]", "harry potter & co"},
                                             {"isPin", true},
                                             {"page", 2},
                                             {"tipe", nullptr}};
        std::optional<APIResponse<ordered_json>> response;
        // The same parameter goes through each verb; every verb, DELETE included, is expected to
        // send both body and query.
        if (method == "GET")
            response = QCoro::waitFor(client->get(param));
        else if (method == "POST")
            response = QCoro::waitFor(client->post(param));
        else if (method == "PATCH")
            response = QCoro::waitFor(client->patch(param));
        else
            response = QCoro::waitFor(client->del(param));
        QVERIFY(response->data);
        // Exactly one request reached the server, so nothing was retried.
        QCOMPARE(server->requests().size(), 1);
        const auto &seen = server->requests().first();
        QCOMPARE(seen.method, method);
        QCOMPARE(seen.path, QByteArray("/wishlist"));
        QCOMPARE(seen.body, QByteArray(R"({"zeta":1,"alpha":"dua","nested":{"b":true}})"));
        QVERIFY(seen.header("Content-Type").startsWith("application/json"));
        QCOMPARE(seen.query, QByteArray("buku%5Bjudul%5D%5Blke%5D=harry%20potter%20%26%20co"
                                        "&isPin=true&page=2&tipe="));
        // Decoding the query gives back the original key and value, so the encoding round-trips.
        const auto items = seen.queryItems().queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.first(), qMakePair(u"buku[judul][lke]"_s, u"harry potter & co"_s));
    }

    void requestWithoutBodySendsNone() {
        server->on("/faq", Reply::json(200, {{"result", {}}}));
        // No data is set here, so no body and no Content-Type are expected.
        QVERIFY(
            QCoro::waitFor(client->get(APIParam<ordered_json>{u"/faq"_s, {}, {}, {}, {}})).data);
        QCOMPARE(server->requests().first().body, QByteArray());
        QVERIFY(!server->requests().first().hasHeader("Content-Type"));
    }

    void typedCodeStaysOneSegmentOnTheWire_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("wirePath");
        // Each code must stay one path segment: / becomes %2F, ? %3F, space %20 and # %23, while
        // "..." passes unchanged because it is not a dot segment.
        QTest::newRow("slash") << u"a/b"_s << QByteArray("/perpustakaan/a%2Fb");
        QTest::newRow("question mark and space")
            << u"x? y"_s << QByteArray("/perpustakaan/x%3F%20y");
        QTest::newRow("three dots") << u"..."_s << QByteArray("/perpustakaan/...");
        QTest::newRow("hash") << u"#top"_s << QByteArray("/perpustakaan/%23top");
    }
    void typedCodeStaysOneSegmentOnTheWire() {
        QFETCH(QString, code);
        QFETCH(QByteArray, wirePath);
        // The fallback answers any path, so the test sees whatever path reached the wire.
        server->setFallback([](const ScriptServer::Request &) {
            return Reply::json(200, {{"result", {}}});
        });
        QVERIFY(getBook(APIPath::perpustakaanGetOne(code)).data);
        QCOMPARE(server->requests().first().path, wirePath);
        // An empty query shows "?" and "#" did not start a query or fragment.
        QCOMPARE(server->requests().first().query, QByteArray());
    }

    // URL handling would fold "." and ".." away and reach another resource; nothing is sent.
    void typedCodeOfDotsIsNotSent_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("dot") << u"."_s;
        QTest::newRow("two dots") << u".."_s;
    }
    void typedCodeOfDotsIsNotSent() {
        QFETCH(QString, code);
        // The client logs the refusal and returns a connection error without sending anything.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Refusing a path"_s));
        QVERIFY(getBook(APIPath::perpustakaanGetOne(code)).isConnectionError());
        QCOMPARE(server->requests().size(), 0);
    }

    void cancelledRequestIsAConnectionError() {
        server->on("/search", Reply::json(200, {{"result", {}}}).delayed(5000));
        CancelToken token;
        // The reply is delayed 5000 ms, so the request is still waiting when the token is
        // cancelled.
        auto task = client->get(bookParam(u"/search"_s), token);
        // QTRY_COMPARE runs the event loop until the server has seen the request, so cancellation
        // happens mid-flight.
        QTRY_COMPARE(server->requests().size(), 1);
        token.cancel();
        const auto response = QCoro::waitFor(task);
        QVERIFY(response.isConnectionError());
        QVERIFY(!response.data);
    }

    void alreadyCancelledTokenSendsNothing() {
        server->on("/search", Reply::json(200, {{"result", {}}}));
        CancelToken token;
        // Cancelled before the call: no request may reach the server.
        token.cancel();
        QVERIFY(QCoro::waitFor(client->get(bookParam(u"/search"_s), token)).isConnectionError());
        QCOMPARE(server->requests().size(), 0);
    }

    void redirectsAreFollowed() {
        server->on("/old", Reply::redirect(302, "/new"));
        server->on("/new", Reply::json(200, {{"result", {{"id", "moved"}}}}));
        const auto response = getBook(u"/old"_s);
        QVERIFY(response.data);
        QCOMPARE(response.data->id, std::optional(u"moved"_s));
    }

    void redirectKeepsOrDropsMethodAndBody_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        // 307 and 308 keep POST and its body at the new path; 303 turns it into a GET without
        // body.
        QTest::newRow("307 keeps") << 307 << QByteArray("POST") << QByteArray(R"({"a":1})");
        QTest::newRow("308 keeps") << 308 << QByteArray("POST") << QByteArray(R"({"a":1})");
        QTest::newRow("303 reads") << 303 << QByteArray("GET") << QByteArray();
    }
    void redirectKeepsOrDropsMethodAndBody() {
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        server->on("/old", Reply::redirect(status, "/new"));
        server->on("/new", Reply::json(200, {{"result", {}}}));
        auto param = bookParam(u"/old"_s);
        param.data = ordered_json{{"a", 1}};
        QVERIFY(QCoro::waitFor(client->post(param)).data);
        // Only requests to the redirect target are counted.
        const auto seen = server->requestsTo("/new");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().method, method);
        QCOMPARE(seen.first().body, body);
    }

    void atMostFiveRedirects_data() {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void atMostFiveRedirects() {
        QFETCH(int, hops);
        QFETCH(bool, arrives);
        // Builds the chain /r0 to /r1 and on to /r{hops}, which answers 200; five hops arrive,
        // while a sixth redirect gives a warning and a connection error.
        for (int i = 0; i < hops; ++i)
            server->on("/r" + QByteArray::number(i),
                       Reply::redirect(301, "/r" + QByteArray::number(i + 1)));
        server->on("/r" + QByteArray::number(hops), Reply::json(200, {{"result", {}}}));
        if (!arrives)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Too many redirects"_s));
        const auto response = getBook(u"/r0"_s);
        QCOMPARE(bool(response.data), arrives);
        QCOMPARE(response.isConnectionError(), !arrives);
    }

    void redirectToAnotherOriginLeavesTheBearerBehind() {
        ScriptServer other;
        other.on("/asset/x", Reply::json(200, {{"result", {}}}));
        // The redirect carries the other server's full URL for the same path.
        server->on("/asset/x", Reply::redirect(302, other.urlOf(u"/asset/x"_s).toLatin1()));
        HttpRequest request;
        request.path = APIPath::asset(u"x"_s);
        request.setHeader("Authorization", "Bearer secret");
        const HttpResult result = QCoro::waitFor(client->send(request));
        QVERIFY(result.isSuccess());
        // The first server got the header while the other got none.
        QCOMPARE(server->requests().first().header("Authorization"), QByteArray("Bearer secret"));
        QCOMPARE(other.requests().size(), 1);
        QVERIFY(!other.requests().first().hasHeader("Authorization"));
    }

    // Only the API's own server gets the bearer, however a request is addressed: a full URL
    // to another origin (an image host, say) goes without it.
    void bearerGoesOnlyToTheApiOrigin_data() {
        QTest::addColumn<bool>("toApi");
        QTest::newRow("API root") << true;
        QTest::newRow("another origin") << false;
    }
    void bearerGoesOnlyToTheApiOrigin() {
        QFETCH(bool, toApi);
        ScriptServer other;
        // Both servers serve the same path, so only the addressing differs between rows.
        for (ScriptServer *peer : {server.get(), &other})
            peer->on("/asset/public/x", Reply::text(200, "png", "image/png"));
        HttpRequest request;
        // A full URL is passed as the path; with toApi it is the API server's own URL.
        request.path = (toApi ? server.get() : &other)->urlOf(u"/asset/public/x"_s);
        request.setHeader("Authorization", "Bearer secret");
        QVERIFY(QCoro::waitFor(client->send(request)).isSuccess());
        const auto &seen = (toApi ? server.get() : &other)->requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().hasHeader("Authorization"), toApi);
        // The server not addressed must see no request.
        QCOMPARE((toApi ? &other : server.get())->requests().size(), 0);
    }

    // A body meant for the API (a refresh token, a password digest) is never sent on to another
    // origin: only reads follow a redirect there.
    void redirectToAnotherOriginOnlyForReads_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("followed");
        // Followed only for a GET without body and status 302, 307 or 308; a body or any other
        // method stops it, even a 303 from POST and a POST with no body.
        QTest::newRow("GET 302") << QByteArray("GET") << false << 302 << true;
        QTest::newRow("GET 307") << QByteArray("GET") << false << 307 << true;
        QTest::newRow("GET 308") << QByteArray("GET") << false << 308 << true;
        QTest::newRow("GET with a body 307") << QByteArray("GET") << true << 307 << false;
        QTest::newRow("POST 307") << QByteArray("POST") << true << 307 << false;
        QTest::newRow("POST 308") << QByteArray("POST") << true << 308 << false;
        QTest::newRow("PATCH 308") << QByteArray("PATCH") << true << 308 << false;
        QTest::newRow("DELETE 307") << QByteArray("DELETE") << true << 307 << false;
        QTest::newRow("POST 302") << QByteArray("POST") << true << 302 << false;
        QTest::newRow("POST 303") << QByteArray("POST") << true << 303 << false;
        QTest::newRow("POST without body 307") << QByteArray("POST") << false << 307 << false;
    }
    void redirectToAnotherOriginOnlyForReads() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        QFETCH(int, status);
        QFETCH(bool, followed);
        ScriptServer other;
        other.setFallback([](const ScriptServer::Request &) {
            return Reply::json(200, {{"result", {{"id", "elsewhere"}}}});
        });
        server->on("/auth/refresh", Reply::redirect(status, other.urlOf(u"/collect"_s).toLatin1()));
        HttpRequest request;
        request.method = method;
        request.path = u"/auth/refresh"_s;
        if (withBody)
            request.data = ordered_json{{"refreshToken", "refresh-SECRET"}};
        request.setHeader("Authorization", "Bearer secret");
        // Captures warnings of this category so the test can count and inspect them.
        LogCapture log("toravi.api");
        const HttpResult result = QCoro::waitFor(client->send(request));
        QCOMPARE(result.isSuccess(), followed);
        // An unfollowed redirect is not counted as an answer.
        QCOMPARE(result.responded, followed);
        QCOMPARE(other.requests().size(), followed ? 1 : 0);
        if (followed) {
            QVERIFY(!other.requests().first().hasHeader("Authorization"));
            QCOMPARE(other.requests().first().body, QByteArray());
        } else {
            // Exactly one warning, naming the other origin and not echoing the body's token.
            QCOMPARE(log.warnings().size(), 1);
            QVERIFY2(log.warnings().first().contains(u"another origin"_s),
                     qPrintable(log.warnings().first()));
            QVERIFY(!log.warnings().first().contains(u"SECRET"_s));
        }
    }

    void redirectToAnotherSchemeIsRefused() {
        // A redirect to a file URL must be refused with a warning and end as a connection error.
        server->on("/old", Reply::redirect(302, "file:///etc/passwd"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Refusing a redirect"_s));
        QVERIFY(getBook(u"/old"_s).isConnectionError());
    }

    void untrustedCertificateIsRefused() {
        // The fixture directory comes from the environment; the test is skipped when the server
        // cannot start TLS with it.
        const QString fixtures = qEnvironmentVariable("TORAVI_FIXTURES");
        if (!server->useTls(fixtures + u"/tls/self-signed.crt"_s,
                            fixtures + u"/tls/self-signed.key"_s))
            QSKIP("no TLS on this machine");
        server->on("/book", Reply::json(200, {{"result", {}}}));
        Settings::Values values;
        values.apiUrl = server->url();
        // After useTls the server's URL is https, so the base URL is set again.
        APIPath::setBaseUrl(values.apiUrl);
        QVERIFY(values.apiUrl.startsWith(u"https://"_s));
        const auto response = getBook();
        QVERIFY(response.isConnectionError());
        // No request is recorded: the connection fails before any request is read.
        QCOMPARE(server->requests().size(), 0);
    }

    void downloadWritesTheFileWithProgress_data() {
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<qint64>("total");
        QTest::newRow("length known") << true << qint64(300000);
        QTest::newRow("length unknown") << false << qint64(-1);
    }
    void downloadWritesTheFileWithProgress() {
        QFETCH(bool, withLength);
        QFETCH(qint64, total);
        // 300000 bytes; with a length the reported total is 300000, without one it is -1.
        QByteArray pdf(300000, 'p');
        Reply reply = Reply::text(200, pdf, "application/pdf");
        reply.sendContentLength = withLength;
        server->on("/asset/book", reply);
        QList<std::pair<qint64, qint64>> progress;
        APIParam<NoRecord> param;
        param.path = APIPath::asset(u"book"_s);
        // Captures progress by reference and records each report.
        param.onReceiveProgress = [&](qint64 received, qint64 all) {
            progress.append({received, all});
        };
        const QString target = dir->filePath(u"cache/book.pdf"_s);
        const auto response = QCoro::waitFor(client->download(param, target));
        QCOMPARE(response.statusCode, std::optional(200));
        // A download yields no record; the body goes to the file instead.
        QVERIFY(!response.data);
        QVERIFY(std::holds_alternative<std::monostate>(response.error));
        QCOMPARE(readFile(target), pdf);
        QVERIFY(!progress.isEmpty());
        // The last report gives the full size received, with the total as given in the row.
        QCOMPARE(progress.last(), std::make_pair(qint64(pdf.size()), total));
        // The cache subdirectory is created, and only the finished file remains in it.
        QCOMPARE(QDir(dir->filePath(u"cache"_s)).entryList(QDir::Files),
                 QStringList{u"book.pdf"_s});
    }

    void failedDownloadLeavesTheTargetAlone_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("connectionError");
        // A 404 is an answer with a message, while cut-short and stalled transfers are connection
        // errors.
        QTest::newRow("404") << Reply::json(404, {{"message", "Berkas tidak ada"}}) << false;
        QTest::newRow("cut short") << Reply::text(200, QByteArray(100000, 'n'), "application/pdf")
                                          .endingWith(Ending::CutShort)
                                   << true;
        QTest::newRow("stalled") << Reply::text(200, QByteArray(100000, 'n'), "application/pdf")
                                        .endingWith(Ending::Stall)
                                 << true;
    }
    void failedDownloadLeavesTheTargetAlone() {
        QFETCH(Reply, reply);
        QFETCH(bool, connectionError);
        server->on("/asset/book", reply);
        const QString fresh = dir->filePath(u"fresh.pdf"_s);
        const QString existing = dir->filePath(u"existing.pdf"_s);
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old copy");
        }
        APIParam<NoRecord> param;
        param.path = APIPath::asset(u"book"_s);
        const auto first = QCoro::waitFor(client->download(param, fresh));
        // A second download aimed at an existing file; its response is not checked, only the file
        // it leaves.
        const auto second = QCoro::waitFor(client->download(param, existing));
        QCOMPARE(first.isConnectionError(), connectionError);
        if (!connectionError) {
            QCOMPARE(first.statusCode, std::optional(404));
            QCOMPARE(first.message(), u"Berkas tidak ada"_s);
        }
        // The fresh target is never created, the existing file keeps its contents, and no partial
        // file remains in the directory.
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(readFile(existing), QByteArray("old copy"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"existing.pdf"_s});
        Q_UNUSED(second);
    }
};

// Runs the tests without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this file.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
