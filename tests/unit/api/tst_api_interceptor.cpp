/*
 * Tests the interceptor that an API client runs around each request: it sends the stored access
 * token as a Bearer header, answers an exact "expired" 401 with one refresh through /auth/refresh
 * and then repeats the request, ends the sign-in on the answers that mean so, and passes any other
 * answer through. A ScriptServer scripts the replies and records every request it receives. The
 * preferences store lives in a fresh temporary directory for each test. init builds the store,
 * server, client and interceptor in that order, and cleanup tears them down. RotatingService
 * models a service that spends each refresh token, so the tests can check that requests expiring
 * together share one refresh.
 */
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

// The prefixes "access-" and "refresh-" are also used by the rotating service's tokens, so the log
// check in requestsExpiringTogetherShareOneRefresh can spot any token by its prefix.
const QString kOldAccess = u"access-OLD-1111"_s;
const QString kOldRefresh = u"refresh-OLD-2222"_s;
const QString kNewAccess = u"access-NEW-3333"_s;
const QString kNewRefresh = u"refresh-NEW-4444"_s;

// Builds a JSON error reply of the shape {"message": text}. The interceptor's decisions in these
// tests depend on the status together with this text.
Reply message(int status, const char *text) {
    return Reply::json(status, {{"message", text}});
}

// The only shape the tests treat as a good refresh: result.token with both accessToken and
// refreshToken as strings. refreshWithoutBothTokensKeepsThePair feeds in bodies that lack one part
// of it.
Reply refreshAnswer(const QString &access, const QString &refresh) {
    return Reply::json(
        200,
        {{"result",
          {{"token",
            {{"accessToken", access.toStdString()}, {"refreshToken", refresh.toStdString()}}}}}});
}

// Only the path is set; the other four members are left default-constructed, and a test sets them
// when it needs a body or query.
APIParam<ordered_json> param(const QString &path) {
    return APIParam<ordered_json>{path, {}, {}, {}, {}};
}

// A service as the reference one behaves: each refresh hands out a new pair and spends the
// refresh token it was given, so a second refresh with that token ends the sign-in; only the
// newest access token is accepted.
class RotatingService {
public:
    // Both handlers read and change the same members, so a refresh changes what the fallback
    // accepts from then on.
    explicit RotatingService(ScriptServer &server) {
        server.onHandler("/auth/refresh", [this](const Request &r) {
            const auto body = r.json();
            // A missing or non-string refreshToken becomes an empty string. m_refresh is never
            // empty, so such a request never matches.
            const bool hasToken = body.is_object() && body.contains("refreshToken") &&
                                  body["refreshToken"].is_string();
            const QString sent =
                hasToken ? QString::fromStdString(body["refreshToken"].get<std::string>())
                         : QString();
            // Only the newest refresh token passes. After one refresh the old token is spent, so a
            // second refresh with it gets the time-over 401, which ends the sign-in.
            if (sent != m_refresh)
                return message(401, "Waktu login sudah habis");
            // The first refresh issues access-ROT-1 and refresh-ROT-1, the second issues the pair
            // numbered 2, and so on.
            ++m_issued;
            m_access = u"access-ROT-%1"_s.arg(m_issued);
            m_refresh = u"refresh-ROT-%1"_s.arg(m_issued);
            // The delay applies only to the reply. The members above have already changed, so the
            // old access token is refused while the new pair is still on its way.
            return refreshAnswer(m_access, m_refresh).delayed(m_refreshDelayMs);
        });
        server.setFallback([this](const Request &r) {
            const QByteArray sent = r.header("Authorization");
            // The replaced-token text is used only after at least one refresh (m_access is
            // non-empty) and only for requests that still carry kOldAccess.
            if (!m_replacedAnswer.isEmpty() && !m_access.isEmpty() &&
                sent == "Bearer " + kOldAccess.toUtf8())
                return message(401, m_replacedAnswer.constData());
            // Before any refresh m_access is empty, so every request is refused as expired, even
            // one carrying the stored kOldAccess; that is what starts the first refresh.
            if (m_access.isEmpty() || sent != "Bearer " + m_access.toUtf8())
                return message(401, "Akses token expired");
            // Echoes the path back so each test can match a response to the request that produced
            // it.
            return Reply::json(200, {{"result", {{"path", r.path.toStdString()}}}});
        });
    }
    // What a token that a refresh replaced is answered from then on (by default, as expired).
    void answerReplacedTokensWith(QByteArray text) { m_replacedAnswer = std::move(text); }
    // The new pair takes this long to reach the client; the old token is replaced at once.
    void delayRefreshAnswers(int ms) { m_refreshDelayMs = ms; }
    // Spends the stored refresh token, as a refresh from elsewhere would have.
    void spendRefreshToken() { m_refresh = u"refresh-SPENT"_s; }

    // Returns the last issued access token, so a test can compare it with the stored one and with
    // the token on the repeated requests.
    [[nodiscard]] QString access() const { return m_access; }
    [[nodiscard]] QString refresh() const { return m_refresh; }

private:
    QString m_access; // none yet: the stored one has expired
    // The refresh token the service accepts next. It starts as the one init stores, so the
    // client's first refresh succeeds.
    QString m_refresh = kOldRefresh;
    // Counts the refreshes granted so far and numbers the issued tokens.
    int m_issued = 0;
    int m_refreshDelayMs = 0;
    // Empty means a replaced token gets the ordinary "expired" answer from the check below.
    QByteArray m_replacedAnswer;
};

} // namespace

// Registers Reply with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Reply)

class TestApiInterceptor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Created anew for each test in init and destroyed in cleanup, so recorded requests and
    // scripted replies never carry over between tests.
    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<APIClient> client;
    // A raw pointer that is not deleted here. It is only used while the client it was built with
    // is alive.
    APIInterceptor *interceptor = nullptr;
    // Counts signInEnded emissions, that is, how many times the shell would be sent back to sign
    // in.
    std::unique_ptr<QSignalSpy> ended;
    // The screen that the sign-in-showing callback treats as being on top. Data rows set it to say
    // whether a sign-in page is showing.
    QString route = u"/book"_s;

    // A nullopt stores an empty PrefValue, while an empty QString means signed out.
    // everyRequestCarriesTheBearer shows the difference on the wire: "Bearer null" against
    // "Bearer". The QVERIFY returns only from this helper, not from the calling test.
    void storeTokens(const std::optional<QString> &access, const std::optional<QString> &refresh) {
        PrefEntries entries;
        entries.append({u"access"_s, access ? PrefValue(*access) : PrefValue()});
        entries.append({u"refresh"_s, refresh ? PrefValue(*refresh) : PrefValue()});
        QVERIFY(QCoro::waitFor(Prefs::writePrefs(entries)).ok);
    }
    // Blocks on the asynchronous read of one stored string.
    static std::optional<QString> stored(const QString &key) {
        return QCoro::waitFor(Prefs::readPref<QString>(key));
    }
    // The store as the next start reads it.
    static void restartPrefs() { Prefs::setLocation(Prefs::location()); }

    // QCoro::waitFor runs the event loop while it waits, which lets the in-process server answer
    // on the same thread.
    APIResponse<ordered_json> get(const QString &path = u"/book"_s) {
        return QCoro::waitFor(client->get(param(path)));
    }

    // `path` was sent twice: with the expired token, then with the one the refresh brought.
    void sentAgainWithTheNewToken(const QByteArray &path, const QString &newAccess) {
        // Checks the order of the recorded requests as well: the first carries the old token and
        // the second the new one.
        const auto sent = server->requestsTo(path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Authorization"), "Bearer " + kOldAccess.toUtf8());
        QCOMPARE(sent[1].header("Authorization"), "Bearer " + newAccess.toUtf8());
    }

    // "/book" answers only the new access token; anything else has expired.
    void scriptExpiringBook() {
        // init stores kOldAccess, so the first /book request gets a 401 "expired". Only a request
        // repeated with kNewAccess, which the scripted refresh returns, succeeds.
        server->onHandler("/book", [](const Request &r) {
            if (r.header("Authorization") == "Bearer " + kNewAccess.toUtf8())
                return Reply::json(200, {{"result", {{"id", "b1"}}}});
            return message(401, "Akses token expired");
        });
    }

private slots:
    // Runs before every test function. Turning the keyring off keeps both the preferences file and
    // its key file inside the temporary directory. The store location has to be set before
    // storeTokens at the end, and the base URL before the client sends anything.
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
        // Two-second timeouts keep a test short if a reply never comes.
        client->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)});
        interceptor = new APIInterceptor(client.get(), client.get());
        // A sign-in page counts as showing when the route is in Routes::signInRoutes. The
        // signInEnded rows on /auth-user, /auth-library and /auth-register expect no emission
        // because of this.
        interceptor->setSignInShowing([this] { return Routes::signInRoutes.contains(route); });
        client->setInterceptor(interceptor);
        // The spy is made before any request, so it counts every emission in the test.
        ended = std::make_unique<QSignalSpy>(interceptor, &APIInterceptor::signInEnded);
        // Reset here because the data-driven rows change it.
        route = u"/book"_s;
        storeTokens(kOldAccess, kOldRefresh);
    }
    void cleanup() {
        // The spy goes before the client, so it is gone before the interceptor it watches.
        ended.reset();
        client.reset();
        server.reset();
    }

    // Three rows: a real token, no stored value, and an empty token meaning signed out.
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
        // No refresh token is stored. These rows check only the header a plain request carries.
        storeTokens(access, std::nullopt);
        server->on("/faq", Reply::json(200, {{"result", {}}}));
        QVERIFY(get(u"/faq"_s).data);
        // Trailing blanks of a header value do not survive the wire.
        QCOMPARE(server->requests().first().header("Authorization"), header);
    }

    // Checks the full round trip: the refresh is a POST with a compact JSON body holding the old
    // refresh token and still the old Bearer, the repeat keeps method, body and query byte for
    // byte, and the new pair is stored.
    void expiredTokenIsRefreshedAndTheRequestRepeated() {
        scriptExpiringBook();
        server->on("/auth/refresh", refreshAnswer(kNewAccess, kNewRefresh));
        auto p = param(u"/book"_s);
        // ordered_json keeps "zeta" before "alpha", so comparing the two bodies byte for byte is a
        // real check. The bracketed key and the space in the query test that the query encoding
        // survives the repeat.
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
        // The body must be exactly this, with no extra fields or spaces.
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

    // Only the exact "expired" text starts a refresh. The same words followed by more text are
    // passed through unchanged, and the stored token stays.
    void expiryWithMoreWordsPassesOn() {
        server->on("/book", message(401, "Akses token expired, silakan coba lagi"));
        const auto response = get();
        QCOMPARE(response.statusCode, std::optional(401));
        QCOMPARE(response.message(), u"Akses token expired, silakan coba lagi"_s);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(kOldAccess));
    }

    // navigates means signInEnded is emitted. signsOut means the pair is cleared and isLogin
    // becomes false. For example, "time over on /auth-user" clears the sign-in but does not
    // navigate, because a sign-in page is already showing.
    void signInEnded_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("navigates");
        QTest::addColumn<bool>("signsOut"); // the stored sign-in is stored as over
        const auto token = std::optional(kOldAccess);
        QTest::newRow("time over on /book")
            << 400 << QByteArray("Waktu login sudah habis") << token << u"/book"_s << true << true;
        QTest::newRow("time over on /auth-user") << 400 << QByteArray("Waktu login sudah habis")
                                                 << token << u"/auth-user"_s << false << true;
        QTest::newRow("password changed")
            << 401 << QByteArray("Anda telah mengubah password, silakan login") << token << u"/"_s
            << true << true;
        QTest::newRow("library inactive on /auth-library")
            << 401 << QByteArray("Perpustakaan tidak aktif") << token << u"/auth-library"_s << false
            << true;
        QTest::newRow("library inactive on /wishlist")
            << 401 << QByteArray("Perpustakaan tidak aktif") << token << u"/wishlist"_s << true
            << true;
        QTest::newRow("access withdrawn")
            << 401
            << QByteArray("Hak akses Anda ke perpustakaan ini sudah dicabut. Waktu login sudah "
                          "habis, silakan login kembali")
            << token << u"/book"_s << true << true;
        // With an empty token stored, any 400 navigates, yet nothing is cleared and isLogin stays
        // true.
        QTest::newRow("signed out, any 400")
            << 400 << QByteArray("Data tidak valid") << std::optional(QString()) << u"/book"_s
            << true << false;
        QTest::newRow("signed out, on /auth-register")
            << 400 << QByteArray("Data tidak valid") << std::optional(QString())
            << u"/auth-register"_s << false << false;
        // No token at all: the "expired" text starts no refresh (the check below expects zero) and
        // leads straight to sign-in.
        QTest::newRow("no token, expired")
            << 401 << QByteArray("Akses token expired") << std::optional<QString>() << u"/book"_s
            << true << false;
    }
    void signInEnded() {
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QString>, access);
        QFETCH(QString, screen);
        QFETCH(bool, navigates);
        QFETCH(bool, signsOut);
        // A refresh token is always stored, so the row alone decides whether it survives.
        storeTokens(access, kOldRefresh);
        QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true}})).ok);
        route = screen;
        server->on("/book", message(status, text.constData()));
        // What the shell finds stored when it is told.
        std::optional<bool> isLoginWhenTold;
        // Reads isLogin at the moment of the signal. The check below then shows that the store is
        // already updated before the shell is told.
        connect(interceptor, &APIInterceptor::signInEnded, this,
                [&] { isLoginWhenTold = QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)); });
        const auto response = get();
        QVERIFY(!response.data);
        QCOMPARE(response.statusCode, std::optional(status));
        QCOMPARE(response.message(), QString::fromUtf8(text));
        // The emission count is exactly 1 when the row navigates, which also means no duplicate
        // signal for a single answer.
        QCOMPARE(ended->count(), navigates ? 1 : 0);
        if (navigates)
            QCOMPARE(isLoginWhenTold, std::optional(!signsOut));
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        // Reads the store again from its location, so the clearing must have been written out and
        // not only held in memory.
        restartPrefs();
        // A cleared refresh token is stored as an empty string, not removed, so the read returns
        // an empty value rather than nullopt.
        QCOMPARE(stored(u"refresh"_s), std::optional(signsOut ? QString() : kOldRefresh));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(!signsOut));
        if (signsOut)
            QCOMPARE(stored(u"access"_s), std::optional(QString()));
    }

    // Server trouble, or a page a gateway wrote, says nothing about the sign-in: it passes on,
    // and nothing stored changes, whatever the text and whether a token is stored.
    void serviceTroubleNeverEndsTheSignIn_data() {
        // Reply can be a column here because of Q_DECLARE_METATYPE above.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<std::optional<QString>>("access");
        const auto live = std::optional(kOldAccess);
        const auto none = std::optional(QString());
        // An HTML page that contains the time-over words. Its content type is text/html, so it
        // must not be read as the service's own message.
        const auto page = [](int status) {
            return Reply::text(status, "<html><body>Waktu login sudah habis</body></html>",
                               "text/html");
        };
        // Each 5xx status gets two rows: a JSON time-over message with a token stored, and an HTML
        // page while signed out.
        for (const int status : {500, 502, 503, 504}) {
            const QByteArray name = QByteArray::number(status);
            QTest::newRow(QByteArray(name + " time over").constData())
                << message(status, "Waktu login sudah habis") << live;
            QTest::newRow(QByteArray(name + " page, signed out").constData())
                << page(status) << none;
        }
        QTest::newRow("408 time over") << message(408, "Waktu login sudah habis") << live;
        QTest::newRow("429 library inactive") << message(429, "Perpustakaan tidak aktif") << live;
        QTest::newRow("401 gateway page") << page(401) << live;
        QTest::newRow("401 gateway page, signed out") << page(401) << none;
        QTest::newRow("400 gateway page, signed out") << page(400) << none;
    }
    // Checks that the answer is classed as ServiceTrouble, that /book was sent only once, and that
    // the stored pair and isLogin are exactly as before.
    void serviceTroubleNeverEndsTheSignIn() {
        QFETCH(Reply, reply);
        QFETCH(std::optional<QString>, access);
        storeTokens(access, kOldRefresh);
        QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true}})).ok);
        server->on("/book", reply);
        const auto response = get();
        QVERIFY(!response.data);
        QCOMPARE(response.statusCode, std::optional(reply.status));
        QCOMPARE(response.answerKind(), AnswerKind::ServiceTrouble);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        QCOMPARE(stored(u"access"_s), access);
        QCOMPARE(stored(u"refresh"_s), std::optional(kOldRefresh));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(true));
    }

    // Covers the wrong status with a known text, a wrong text, an empty 401 body, a non-string
    // message, and a connection that closes without an answer.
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
        // A dropped connection has no status, so only the connection-error flag is checked.
        if (reply.ending == Reply::Ending::Drop) {
            QVERIFY(response.isConnectionError());
        } else {
            QCOMPARE(response.statusCode, std::optional(reply.status));
            // The error body is compared with what APIClient::errorBody derives from the raw
            // reply, which shows that the interceptor hands the original answer through.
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
        // The second 401 is returned as is after one refresh and one repeat, which gives two /book
        // requests.
        QCOMPARE(response.statusCode, std::optional(401));
        QCOMPARE(response.message(), u"Akses token expired"_s);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(server->requestsTo("/book").size(), 2);
    }

    // navigations is 1 only when the refresh itself comes back with the time-over text. Every
    // other failure leaves the sign-in alone.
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
        // A failed refresh is not followed by a repeat, so /book is seen only once.
        QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(ended->count(), navigations);
        // A refresh the service turns down as over ends the sign-in here too.
        QCOMPARE(stored(u"access"_s), std::optional(navigations ? QString() : kOldAccess));
    }

    // A refresh answer that lacks the pair counts as a failed refresh: the stored pair stays
    // (a proxy's "{}" must not erase a sign-in) and the request fails with its own answer.
    void refreshWithoutBothTokensKeepsThePair_data() {
        // Every body here lacks a usable pair: a part is missing, empty, null or the wrong type,
        // or the body is not JSON at all.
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
        // Each body is labelled application/json, so even the HTML row reaches the JSON parser.
        server->on("/auth/refresh", Reply::text(200, body, "application/json"));
        // Collects the messages of the API logging category for the single-warning check at the
        // end.
        LogCapture log("toravi.api");
        const auto response = get();
        // The request fails with the first /book answer, not with the refresh's 200.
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
        // A second refresh would use a spent token and end the sign-in, so six successes plus one
        // recorded refresh show that all six shared it.
        RotatingService service(*server);
        LogCapture log("toravi.api");
        // All six tasks start before any is awaited, so they are in flight together and expire
        // together.
        std::vector<QCoro::Task<APIResponse<ordered_json>>> tasks;
        for (int i = 1; i <= 6; ++i)
            tasks.push_back(client->get(param(u"/home/%1"_s.arg(i))));
        // Awaiting in order is fine because waitFor runs the event loop and lets the other tasks
        // make progress too.
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const auto response = QCoro::waitFor(tasks[i]);
            QVERIFY2(response.data, qPrintable(response.message()));
            QCOMPARE((*response.data)["path"], "/home/" + std::to_string(i + 1));
        }
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        for (int i = 1; i <= 6; ++i)
            sentAgainWithTheNewToken("/home/" + QByteArray::number(i), service.access());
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
        // The single refresh now gets a 401 with the time-over text.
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
        // Six requests fail, yet the sign-in end is signalled only once.
        QCOMPARE(ended->count(), 1);
        QCOMPARE(stored(u"access"_s), std::optional(QString()));
        QCOMPARE(stored(u"refresh"_s), std::optional(QString()));
    }

    // An answer to a token that is no longer the stored one does not speak for the stored
    // sign-in, whatever it says: the request goes again with the stored token, without a
    // refresh of its own. A request that carried no token at all is not repeated.
    void lateAnswerToAReplacedTokenIsRepeated_data() {
        // sentWith is the header the late request carried. repeated says whether the interceptor
        // sends it again.
        QTest::addColumn<QByteArray>("sentWith");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("repeated");
        const QByteArray old = "Bearer " + kOldAccess.toUtf8();
        QTest::newRow("expired") << old << QByteArray("Akses token expired") << true;
        QTest::newRow("time over") << old << QByteArray("Waktu login sudah habis") << true;
        QTest::newRow("library inactive") << old << QByteArray("Perpustakaan tidak aktif") << true;
        QTest::newRow("password changed")
            << old << QByteArray("Anda telah mengubah password") << true;
        QTest::newRow("other") << old << QByteArray("Token tidak valid") << true;
        QTest::newRow("no token, time over")
            << QByteArray("Bearer null") << QByteArray("Waktu login sudah habis") << false;
        QTest::newRow("empty token, time over")
            << QByteArray("Bearer") << QByteArray("Waktu login sudah habis") << false;
    }
    // Calls onError directly with a hand-made request and 401 answer. The new pair is stored
    // first, so the request's token differs from the stored one.
    void lateAnswerToAReplacedTokenIsRepeated() {
        QFETCH(QByteArray, sentWith);
        QFETCH(QByteArray, text);
        QFETCH(bool, repeated);
        scriptExpiringBook();
        // Any refresh would end the sign-in here, so the checks below on refresh count and ended
        // count would catch one.
        server->on("/auth/refresh", message(401, "Waktu login sudah habis"));
        HttpRequest late;
        late.path = u"/book"_s;
        late.setHeader("Authorization", sentWith);
        storeTokens(kNewAccess, kNewRefresh);
        HttpResult answer;
        answer.responded = true;
        answer.statusCode = 401;
        // The body has the same shape the service sends, with the row's text as the message.
        answer.body =
            QByteArray::fromStdString(ordered_json{{"message", text.toStdString()}}.dump());
        const HttpResult result = QCoro::waitFor(interceptor->onError(late, answer));
        // Success comes from the repeat: the scripted /book handler answers kNewAccess with 200.
        QCOMPARE(result.isSuccess(), repeated);
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 0);
        const auto books = server->requestsTo("/book");
        // Requests that carried "Bearer null" or a bare "Bearer" have no replaced token, so
        // nothing is sent.
        QCOMPARE(books.size(), repeated ? 1 : 0);
        if (repeated)
            QCOMPARE(books.first().header("Authorization"), "Bearer " + kNewAccess.toUtf8());
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(kNewAccess));
        QCOMPARE(stored(u"refresh"_s), std::optional(kNewRefresh));
    }

    // Eight requests at once: Qt sends six and holds the seventh and eighth back with the old
    // token, and the service decides about them only after the pair was refreshed. Whatever it
    // answers them, they go again with the new token and the sign-in holds.
    void requestsQueuedBehindARefreshKeepTheSignIn_data() {
        QTest::addColumn<QByteArray>("late");
        QTest::newRow("time over") << QByteArray("Waktu login sudah habis, silakan login kembali");
        QTest::newRow("expired") << QByteArray("Akses token expired");
        QTest::newRow("library inactive") << QByteArray("Perpustakaan tidak aktif");
        QTest::newRow("not valid") << QByteArray("Token tidak valid");
    }
    void requestsQueuedBehindARefreshKeepTheSignIn() {
        QFETCH(QByteArray, late);
        RotatingService service(*server);
        service.answerReplacedTokensWith(late);
        // Held paths are recorded when they arrive but get no answer until released.
        server->hold("/home/7");
        server->hold("/home/8");
        std::vector<QCoro::Task<APIResponse<ordered_json>>> tasks;
        for (int i = 1; i <= 8; ++i)
            tasks.push_back(client->get(param(u"/home/%1"_s.arg(i))));
        for (std::size_t i = 0; i < 6; ++i)
            QVERIFY2(QCoro::waitFor(tasks[i]).data, "one of the first six failed");
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        // Polls until both held requests have reached the server. Each still carries the old
        // token, which the service now answers with the row's late text.
        QTRY_COMPARE(server->requestsTo("/home/7").size() + server->requestsTo("/home/8").size(),
                     2);
        server->release("/home/7");
        server->release("/home/8");
        for (std::size_t i = 6; i < 8; ++i) {
            const auto response = QCoro::waitFor(tasks[i]);
            QVERIFY2(response.data, qPrintable(response.message()));
            QCOMPARE((*response.data)["path"], "/home/" + std::to_string(i + 1));
        }
        // Each held path shows two requests: the old token, then the token from the single
        // refresh.
        for (const QByteArray path : {"/home/7", "/home/8"})
            sentAgainWithTheNewToken(path, service.access());
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(service.access()));
        QCOMPARE(stored(u"refresh"_s), std::optional(service.refresh()));
    }

    // A request sent with the stored token while the refresh is on its way: the service has
    // already replaced the pair and calls the sign-in over for the old token. That is about the
    // replaced token, not the sign-in: the request goes again once the refresh is stored.
    void anAnswerToTheReplacedTokenDuringTheRefreshKeepsTheSignIn() {
        RotatingService service(*server);
        // From the refresh on, kOldAccess is answered with a time-over text.
        service.answerReplacedTokensWith("Waktu login sudah habis, silakan login kembali");
        // 600 ms leaves time to send the second request after the pair is replaced but before the
        // client has the new one.
        service.delayRefreshAnswers(600);
        QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true}})).ok);
        auto first = client->get(param(u"/home/1"_s));
        // Waits until the refresh has reached the server, so the second request really starts
        // during it.
        QTRY_COMPARE(server->requestsTo("/auth/refresh").size(), 1);
        auto second = client->get(param(u"/home/2"_s));
        for (auto *task : {&first, &second}) {
            const auto response = QCoro::waitFor(*task);
            QVERIFY2(response.data, qPrintable(response.message()));
        }
        // Only /home/2 is checked, because it is the request that met the replaced token.
        sentAgainWithTheNewToken("/home/2", service.access());
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        QCOMPARE(ended->count(), 0);
        QCOMPARE(stored(u"access"_s), std::optional(service.access()));
        // isLogin is still true, so the time-over answer to the replaced token did not sign the
        // member out.
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(true));
    }

    // A refresh that is on its way when the sign-in ends (a sign-out, or another member signs
    // in) never stores its pair over what came after it.
    void refreshOnItsWayStoresNothingOverWhatCameAfter_data() {
        // meanwhile picks what happens while the refresh is held. access and isLogin are what the
        // store must hold at the end.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("access"); // stored in the end
        QTest::addColumn<bool>("isLogin");
        QTest::newRow("signed out") << u"sign-out"_s << QString(u""_s) << false;
        // A sign-out that has only begun leaves the old pair and isLogin as they were.
        QTest::newRow("sign-out begun") << u"sign-out begun"_s << kOldAccess << true;
        QTest::newRow("another sign-in") << u"sign-in"_s << u"access-B"_s << true;
    }
    void refreshOnItsWayStoresNothingOverWhatCameAfter() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, access);
        QFETCH(bool, isLogin);
        QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true},
                                                  {u"access"_s, kOldAccess},
                                                  {u"refresh"_s, kOldRefresh}}))
                    .ok);
        scriptExpiringBook();
        server->on("/auth/refresh", refreshAnswer(kNewAccess, kNewRefresh));
        // Held so the store can be changed between the refresh leaving and its answer arriving.
        server->hold("/auth/refresh");
        auto request = client->get(param(u"/book"_s));
        QTRY_COMPARE(server->requestsTo("/auth/refresh").size(), 1);

        if (meanwhile == u"sign-out"_s) {
            QVERIFY(QCoro::waitFor(Prefs::writeSignedOut()).ok);
        } else if (meanwhile == u"sign-out begun"_s) {
            Prefs::beginSignOut();
        } else {
            QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true},
                                                      {u"access"_s, u"access-B"_s},
                                                      {u"refresh"_s, u"refresh-B"_s}}))
                        .ok);
        }
        // The refresh now answers with kNewAccess and kNewRefresh, which must not overwrite the
        // changed store.
        server->release("/auth/refresh");
        const auto response = QCoro::waitFor(std::move(request));
        QVERIFY(!response.data);
        QCOMPARE(response.statusCode, std::optional(401));
        // No repeat follows, so the request ends with its original 401.
        QCOMPARE(server->requestsTo("/book").size(), 1);
        QCOMPARE(ended->count(), 0);

        // Reads what was written out, so a late write of the refresh pair would show here.
        restartPrefs();
        QCOMPARE(stored(u"access"_s), std::optional(access));
        QCOMPARE(QCoro::waitFor(Prefs::readPref<bool>(u"isLogin"_s)), std::optional(isLogin));
    }

    // A sign-out lets the refresh on its way land first, so that its request to the service
    // carries the newest token; after that, nothing is refreshed or stored again.
    void signOutCarriesTheNewestToken() {
        QVERIFY(QCoro::waitFor(Prefs::writePrefs({{u"isLogin"_s, true},
                                                  {u"access"_s, kOldAccess},
                                                  {u"refresh"_s, kOldRefresh}}))
                    .ok);
        scriptExpiringBook();
        server->on("/auth/refresh", refreshAnswer(kNewAccess, kNewRefresh));
        server->on("/auth/logout", message(401, "Akses token expired"));
        // The refresh is held so that beginSignOut starts while it is still open.
        server->hold("/auth/refresh");
        auto request = client->get(param(u"/book"_s));
        QTRY_COMPARE(server->requestsTo("/auth/refresh").size(), 1);

        // One pass of the event loop shows that beginSignOut waits for the held refresh instead of
        // finishing at once.
        auto begin = interceptor->beginSignOut();
        QCoreApplication::processEvents();
        QVERIFY(!begin.isReady());
        server->release("/auth/refresh");
        // After the refresh lands, the sign-out has begun and the new access token is stored.
        QCoro::waitFor(std::move(begin));
        QVERIFY(Prefs::isSigningOut());
        QCOMPARE(stored(u"access"_s), std::optional(kNewAccess));

        // Even an expired answer to the sign-out starts no refresh now.
        const auto logout = QCoro::waitFor(client->post(param(u"/auth/logout"_s)));
        QCOMPARE(logout.statusCode, std::optional(401));
        const auto sent = server->requestsTo("/auth/logout");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + kNewAccess.toUtf8());
        QCOMPARE(server->requestsTo("/auth/refresh").size(), 1);
        // Clears the pair. The held /book request is awaited only afterwards, and its result is
        // not checked.
        QVERIFY(QCoro::waitFor(Prefs::writeSignedOut()).ok);
        QCoro::waitFor(std::move(request));
        QCOMPARE(stored(u"access"_s), std::optional(QString()));
        QCOMPARE(stored(u"refresh"_s), std::optional(QString()));
        // Neither the sign-out nor the late request counts as a sign-in ended by the service.
        QCOMPARE(ended->count(), 0);
    }

    // The application's wiring: the navigator's top page decides, and an ended sign-in clears
    // the stack to library sign-in.
    void shellReturnsToLibrarySignIn() {
        // Uses the application's navigator singleton with four routes, so the real wiring decides
        // instead of the test's route field.
        auto *navigator = Navigator::instance();
        navigator->setRoutes({{u"/auth-library"_s, {}, {}, {}},
                              {u"/auth-user"_s, {}, {}, {}},
                              {u"/"_s, {}, {}, {}},
                              {u"/book"_s, {}, {}, {}}});
        // A second interceptor replaces the test's, and the ended spy watches the old one, so this
        // test checks the navigator stack instead.
        auto *appInterceptor = new APIInterceptor(client.get(), client.get());
        client->setInterceptor(appInterceptor);
        ApiShell::connectNavigator(appInterceptor);
        server->on("/book", message(400, "Waktu login sudah habis"));

        // With a sign-in page on top, the time-over 400 leaves the stack as it is.
        navigator->clearAndOpen(u"/auth-user"_s);
        QCOMPARE(get().statusCode, std::optional(400));
        QCOMPARE(navigator->names(), QStringList{u"/auth-user"_s});

        // With "/" and "/book" open, the same answer replaces the whole stack with /auth-library.
        navigator->clearAndOpen(u"/"_s);
        navigator->push(u"/book"_s);
        QCOMPARE(get().statusCode, std::optional(400));
        QCOMPARE(navigator->names(), QStringList{u"/auth-library"_s});
    }
};

// Runs the slots with a QCoreApplication and no GUI, calling init and cleanup around each test
// function and each data row.
QTEST_GUILESS_MAIN(TestApiInterceptor)
#include "tst_api_interceptor.moc"
