#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "api/api_path.h"
#include "config/settings.h"
#include "log_capture.h"
#include "prefs/shared_preferences_manager.h"
#include "script_server.h"
#include "shell/api_shell.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;
using Request = ScriptServer::Request;
using Prefs = SharedPreferencesManager;

namespace {

const QString kOldAccess = u"access-OLD-1111"_s;
const QString kOldRefresh = u"refresh-OLD-2222"_s;
const QString kNewAccess = u"access-NEW-3333"_s;
const QString kNewRefresh = u"refresh-NEW-4444"_s;

Reply message(int status, const char *text) {
    return Reply::json(status, {{"message", text}});
}

Reply refreshAnswer(const QString &access, const QString &refresh) {
    return Reply::json(
        200,
        {{"result",
          {{"token",
            {{"accessToken", access.toStdString()}, {"refreshToken", refresh.toStdString()}}}}}});
}

APIParam<ordered_json> param(const QString &path) {
    return APIParam<ordered_json>{path, {}, {}, {}, {}};
}

// A service as the reference one behaves: each refresh hands out a new pair and spends the
// refresh token it was given, so a second refresh with that token ends the sign-in; only the
// newest access token is accepted.
class RotatingService {
public:
    explicit RotatingService(ScriptServer &server) {
        server.onHandler("/auth/refresh", [this](const Request &r) {
            const auto body = r.json();
            const bool hasToken = body.is_object() && body.contains("refreshToken") &&
                                  body["refreshToken"].is_string();
            const QString sent =
                hasToken ? QString::fromStdString(body["refreshToken"].get<std::string>())
                         : QString();
            if (sent != m_refresh)
                return message(401, "Waktu login sudah habis");
            ++m_issued;
            m_access = u"access-ROT-%1"_s.arg(m_issued);
            m_refresh = u"refresh-ROT-%1"_s.arg(m_issued);
            return refreshAnswer(m_access, m_refresh);
        });
        server.setFallback([this](const Request &r) {
            if (m_access.isEmpty() || r.header("Authorization") != "Bearer " + m_access.toUtf8())
                return message(401, "Akses token expired");
            return Reply::json(200, {{"result", {{"path", r.path.toStdString()}}}});
        });
    }
    // Spends the stored refresh token, as a refresh from elsewhere would have.
    void spendRefreshToken() { m_refresh = u"refresh-SPENT"_s; }

    [[nodiscard]] QString access() const { return m_access; }
    [[nodiscard]] QString refresh() const { return m_refresh; }

private:
    QString m_access; // none yet: the stored one has expired
    QString m_refresh = kOldRefresh;
    int m_issued = 0;
};

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestApiInterceptor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<APIClient> client;
    APIInterceptor *interceptor = nullptr;
    std::unique_ptr<QSignalSpy> ended;
    QString route = u"/book"_s;

    void storeTokens(const std::optional<QString> &access, const std::optional<QString> &refresh) {
        PrefEntries entries;
        entries.append({u"access"_s, access ? PrefValue(*access) : PrefValue()});
        entries.append({u"refresh"_s, refresh ? PrefValue(*refresh) : PrefValue()});
        QVERIFY(QCoro::waitFor(Prefs::writePrefs(entries)).ok);
    }
    static std::optional<QString> stored(const QString &key) {
        return QCoro::waitFor(Prefs::readPref<QString>(key));
    }

    APIResponse<ordered_json> get(const QString &path = u"/book"_s) {
        return QCoro::waitFor(client->get(param(path)));
    }

    // "/book" answers only the new access token; anything else has expired.
    void scriptExpiringBook() {
        server->onHandler("/book", [](const Request &r) {
            if (r.header("Authorization") == "Bearer " + kNewAccess.toUtf8())
                return Reply::json(200, {{"result", {{"id", "b1"}}}});
            return message(401, "Akses token expired");
        });
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Prefs::Location location;
        location.filePath = dir->filePath(u"preferences.json"_s);
        location.secrets.keyFilePath = dir->filePath(u"preferences.key"_s);
        location.secrets.useKeyring = false;
        Prefs::setLocation(location);

        server = std::make_unique<ScriptServer>();
        Settings::Values values;
        values.apiUrl = server->url();
        APIPath::setBaseUrl(values.apiUrl);

        client = std::make_unique<APIClient>();
        client->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)});
        interceptor = new APIInterceptor(client.get(), client.get());
        interceptor->setSignInShowing([this] { return Routes::signInRoutes.contains(route); });
        client->setInterceptor(interceptor);
        ended = std::make_unique<QSignalSpy>(interceptor, &APIInterceptor::signInEnded);
        route = u"/book"_s;
        storeTokens(kOldAccess, kOldRefresh);
    }
    void cleanup() {
        ended.reset();
        client.reset();
        server.reset();
    }

    void everyRequestCarriesTheBearer_data() {
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("stored token")
            << std::optional(u"abc.def"_s) << QByteArray("Bearer abc.def");
        QTest::newRow("no token") << std::optional<QString>() << QByteArray("Bearer null");
        QTest::newRow("signed out") << std::optional(QString()) << QByteArray("Bearer");
    }
    void everyRequestCarriesTheBearer() {
        QFETCH(std::optional<QString>, access);
        QFETCH(QByteArray, header);
        storeTokens(access, std::nullopt);
        server->on("/faq", Reply::json(200, {{"result", {}}}));
        QVERIFY(get(u"/faq"_s).data);
        // Trailing blanks of a header value do not survive the wire.
        QCOMPARE(server->requests().first().header("Authorization"), header);
    }

    void expiredTokenIsRefreshedAndTheRequestRepeated() {
        scriptExpiringBook();
        server->on("/auth/refresh", refreshAnswer(kNewAccess, kNewRefresh));
        auto p = param(u"/book"_s);
        p.data = ordered_json{{"zeta", 1}, {"alpha", {{"x", "y"}}}};
        p.queryParameters = ordered_json{{"page", 2}, {"buku[judul][lke]", "a b"}};
        const auto response = QCoro::waitFor(client->post(p));

        QVERIFY(response.data);
        QCOMPARE(response.statusCode, std::optional(200));
        QCOMPARE((*response.data)["id"], "b1");
        QCOMPARE(stored(u"access"_s), std::optional(kNewAccess));
        QCOMPARE(stored(u"refresh"_s), std::optional(kNewRefresh));

        const auto refreshes = server->requestsTo("/auth/refresh");
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(refreshes.first().method, QByteArray("POST"));
        QCOMPARE(refreshes.first().body, R"({"refreshToken":")" + kOldRefresh.toUtf8() + R"("})");
        QCOMPARE(refreshes.first().header("Authorization"), "Bearer " + kOldAccess.toUtf8());

        const auto books = server->requestsTo("/book");
        QCOMPARE(books.size(), 2);
        QCOMPARE(books[1].method, books[0].method);
        QCOMPARE(books[1].body, books[0].body);
        QCOMPARE(books[1].query, books[0].query);
        QCOMPARE(books[1].header("Authorization"), "Bearer " + kNewAccess.toUtf8());
        QCOMPARE(ended->count(), 0);
    }

    void expiryWithMoreWordsPassesOn() {
        server->on("/book", message(401, "Akses token expired, silakan coba lagi"));
        const auto response = get();
        QCOMPARE(response.statusCode, std::optional(401));
        QCOMPARE(response.message(), u"Akses token expired, silakan coba lagi"_s);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(kOldAccess));
    }

    void signInEnded_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("navigates");
        const auto token = std::optional(kOldAccess);
        QTest::newRow("time over on /book")
            << 400 << QByteArray("Waktu login sudah habis") << token << u"/book"_s << true;
        QTest::newRow("time over on /auth-user")
            << 400 << QByteArray("Waktu login sudah habis") << token << u"/auth-user"_s << false;
        QTest::newRow("password changed")
            << 401 << QByteArray("Anda telah mengubah password, silakan login") << token << u"/"_s
            << true;
        QTest::newRow("library inactive on /auth-library")
            << 401 << QByteArray("Perpustakaan tidak aktif") << token << u"/auth-library"_s
            << false;
        QTest::newRow("library inactive on /wishlist")
            << 401 << QByteArray("Perpustakaan tidak aktif") << token << u"/wishlist"_s << true;
        QTest::newRow("signed out, any 400") << 400 << QByteArray("Data tidak valid")
                                             << std::optional(QString()) << u"/book"_s << true;
        QTest::newRow("signed out, on /auth-register")
            << 400 << QByteArray("Data tidak valid") << std::optional(QString())
            << u"/auth-register"_s << false;
        QTest::newRow("no token, expired") << 401 << QByteArray("Akses token expired")
                                           << std::optional<QString>() << u"/book"_s << true;
    }
    void signInEnded() {
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QString>, access);
        QFETCH(QString, screen);
        QFETCH(bool, navigates);
        storeTokens(access, kOldRefresh);
        route = screen;
        server->on("/book", message(status, text.constData()));
        const auto response = get();
        QVERIFY(!response.data);
        QCOMPARE(response.statusCode, std::optional(status));
        QCOMPARE(response.message(), QString::fromUtf8(text));
        QCOMPARE(ended->count(), navigates ? 1 : 0);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        QCOMPARE(stored(u"refresh"_s), std::optional(kOldRefresh));
    }

    void otherFailuresPassOn_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("403 expired") << message(403, "Akses token expired");
        QTest::newRow("500 time over") << message(500, "Waktu login sudah habis");
        QTest::newRow("404") << message(404, "Akses token expired");
        QTest::newRow("400 other") << message(400, "Kode voucher salah");
        QTest::newRow("401 without body") << Reply::text(401, "");
        QTest::newRow("401 message not text") << Reply::json(401, {{"message", 7}});
        QTest::newRow("no response") << Reply().endingWith(Reply::Ending::Drop);
    }
    void otherFailuresPassOn() {
        QFETCH(Reply, reply);
        server->on("/book", reply);
        const auto response = get();
        QVERIFY(!response.data);
        if (reply.ending == Reply::Ending::Drop) {
            QVERIFY(response.isConnectionError());
        } else {
            QCOMPARE(response.statusCode, std::optional(reply.status));
            QCOMPARE(QByteArray::fromStdString(response.errorBody()->dump()),
                     QByteArray::fromStdString(APIClient::errorBody(reply.body).dump()));
        }
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        // The network layer sends once more when a reused connection closes unanswered.
        if (reply.ending != Reply::Ending::Drop)
            QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(ended->count(), 0);
    }

    // A server that keeps answering "expired" gets one refresh, not a loop.
    void expiryAfterRefreshFails() {
        server->on("/book", message(401, "Akses token expired"));
        server->on("/auth/refresh", refreshAnswer(kNewAccess, kNewRefresh));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"expired again"_s));
        const auto response = get();
        QCOMPARE(response.statusCode, std::optional(401));
        QCOMPARE(response.message(), u"Akses token expired"_s);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(server->requestsTo("/book").size(), 2);
    }

    void failedRefreshFailsTheRequest_data() {
        QTest::addColumn<Reply>("refresh");
        QTest::addColumn<int>("status"); // 0: connection error
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("navigations");
        QTest::newRow("sign-in over")
            << message(401, "Waktu login sudah habis") << 401 << u"Waktu login sudah habis"_s << 1;
        QTest::newRow("refresh expired too")
            << message(401, "Akses token expired") << 401 << u"Akses token expired"_s << 0;
        QTest::newRow("server error") << message(500, "Gagal") << 500 << u"Gagal"_s << 0;
        QTest::newRow("dropped") << Reply().endingWith(Reply::Ending::Drop) << 0 << QString() << 0;
    }
    void failedRefreshFailsTheRequest() {
        QFETCH(Reply, refresh);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, navigations);
        scriptExpiringBook();
        server->on("/auth/refresh", refresh);
        const auto response = get();
        QVERIFY(!response.data);
        if (status == 0) {
            QVERIFY(response.isConnectionError());
        } else {
            QCOMPARE(response.statusCode, std::optional(status));
            QCOMPARE(response.message(), text);
        }
        if (status != 0) // a dropped refresh may be sent once more by the network layer
            QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(ended->count(), navigations);
        QCOMPARE(stored(u"access"_s), std::optional(kOldAccess));
    }

    // A refresh answer that lacks the pair counts as a failed refresh: the stored pair stays
    // (a proxy's "{}" must not erase a sign-in) and the request fails with its own answer.
    void refreshWithoutBothTokensKeepsThePair_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("empty result") << QByteArray(R"({"result": {}})");
        QTest::newRow("empty token") << QByteArray(R"({"result": {"token": {}}})");
        QTest::newRow("access only")
            << QByteArray(R"({"result": {"token": {"accessToken": "a-new"}}})");
        QTest::newRow("refresh only")
            << QByteArray(R"({"result": {"token": {"refreshToken": "r-new"}}})");
        QTest::newRow("empty texts")
            << QByteArray(R"({"result": {"token": {"accessToken": "", "refreshToken": ""}}})");
        QTest::newRow("null access") << QByteArray(
            R"({"result": {"token": {"accessToken": null, "refreshToken": "r-new"}}})");
        QTest::newRow("wrong type")
            << QByteArray(R"({"result": {"token": {"accessToken": 12, "refreshToken": "r"}}})");
        QTest::newRow("not json") << QByteArray("<html>ok</html>");
    }
    void refreshWithoutBothTokensKeepsThePair() {
        QFETCH(QByteArray, body);
        scriptExpiringBook();
        server->on("/auth/refresh", Reply::text(200, body, "application/json"));
        LogCapture log("toravi.api");
        const auto response = get();
        QCOMPARE(response.statusCode, std::optional(401));
        QCOMPARE(response.message(), u"Akses token expired"_s);
        QCOMPARE(stored(u"access"_s), std::optional(kOldAccess));
        QCOMPARE(stored(u"refresh"_s), std::optional(kOldRefresh));
        QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(log.warnings().filter(u"holds no token pair"_s).size(), 1);
    }

    // The home screen sends six requests at once and they expire together: against a service
    // that rotates refresh tokens, only one refresh may go out, and every request is repeated
    // with the pair it brought.
    void requestsExpiringTogetherShareOneRefresh() {
        RotatingService service(*server);
        LogCapture log("toravi.api");
        std::vector<QCoro::Task<APIResponse<ordered_json>>> tasks;
        for (int i = 1; i <= 6; ++i)
            tasks.push_back(client->get(param(u"/home/%1"_s.arg(i))));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const auto response = QCoro::waitFor(tasks[i]);
            QVERIFY2(response.data, qPrintable(response.message()));
            QCOMPARE((*response.data)["path"], "/home/" + std::to_string(i + 1));
        }
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        for (int i = 1; i <= 6; ++i) {
            const auto sent = server->requestsTo("/home/" + QByteArray::number(i));
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent[0].header("Authorization"), "Bearer " + kOldAccess.toUtf8());
            QCOMPARE(sent[1].header("Authorization"), "Bearer " + service.access().toUtf8());
        }
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(service.access()));
        QCOMPARE(stored(u"refresh"_s), std::optional(service.refresh()));
        // What was said about it names no token.
        QVERIFY(!log.lines().isEmpty());
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(u"access-"_s) && !line.contains(u"refresh-"_s),
                     qPrintable(line));
    }

    // When the one refresh fails, every request that waited for it fails with its answer, and
    // the member is sent back to sign in once.
    void requestsExpiringTogetherShareAFailedRefresh() {
        RotatingService service(*server);
        service.spendRefreshToken();
        std::vector<QCoro::Task<APIResponse<ordered_json>>> tasks;
        for (int i = 1; i <= 6; ++i)
            tasks.push_back(client->get(param(u"/home/%1"_s.arg(i))));
        for (auto &task : tasks) {
            const auto response = QCoro::waitFor(task);
            QVERIFY(!response.data);
            QCOMPARE(response.statusCode, std::optional(401));
            QCOMPARE(response.message(), u"Waktu login sudah habis"_s);
        }
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(ended->count(), 1);
        QCOMPARE(stored(u"access"_s), std::optional(kOldAccess));
        QCOMPARE(stored(u"refresh"_s), std::optional(kOldRefresh));
    }

    // A request sent with the old token whose expiry arrives after another request has already
    // refreshed goes again with the stored token, without a refresh of its own.
    void lateExpiryAfterARefreshIsRepeatedWithoutRefreshing() {
        scriptExpiringBook();
        server->on("/auth/refresh", message(401, "Waktu login sudah habis"));
        HttpRequest late;
        late.path = u"/book"_s;
        late.setHeader("Authorization", "Bearer " + kOldAccess.toUtf8());
        storeTokens(kNewAccess, kNewRefresh);
        HttpResult expired;
        expired.responded = true;
        expired.statusCode = 401;
        expired.body = R"({"message":"Akses token expired"})";
        const HttpResult result = QCoro::waitFor(interceptor->onError(late, expired));
        QVERIFY(result.isSuccess());
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        const auto books = server->requestsTo("/book");
        QCOMPARE(books.size(), 1);
        QCOMPARE(books.first().header("Authorization"), "Bearer " + kNewAccess.toUtf8());
        QCOMPARE(ended->count(), 0);
    }

    // The application's wiring: the navigator's top page decides, and an ended sign-in clears
    // the stack to library sign-in.
    void shellReturnsToLibrarySignIn() {
        auto *navigator = Navigator::instance();
        navigator->setRoutes({{u"/auth-library"_s, {}, {}, {}},
                              {u"/auth-user"_s, {}, {}, {}},
                              {u"/"_s, {}, {}, {}},
                              {u"/book"_s, {}, {}, {}}});
        auto *appInterceptor = new APIInterceptor(client.get(), client.get());
        client->setInterceptor(appInterceptor);
        ApiShell::connectNavigator(appInterceptor);
        server->on("/book", message(400, "Waktu login sudah habis"));

        navigator->clearAndOpen(u"/auth-user"_s);
        QCOMPARE(get().statusCode, std::optional(400));
        QCOMPARE(navigator->names(), QStringList{u"/auth-user"_s});

        navigator->clearAndOpen(u"/"_s);
        navigator->push(u"/book"_s);
        QCOMPARE(get().statusCode, std::optional(400));
        QCOMPARE(navigator->names(), QStringList{u"/auth-library"_s});
    }
};

QTEST_GUILESS_MAIN(TestApiInterceptor)
#include "tst_api_interceptor.moc"
