#include "api/api_interceptor.h"

#include "api/auth/refresh_answer.h"

#include "api/api_log.h"
#include "api/api_path.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"

#include <QLoggingCategory>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

QCoro::Task<Tokens> getTokens() {
    Tokens tokens;
    tokens.accessToken = co_await SharedPreferencesManager::readPref<QString>(PrefKey::access);
    tokens.refreshToken = co_await SharedPreferencesManager::readPref<QString>(PrefKey::refresh);
    co_return tokens;
}

APIInterceptor::APIInterceptor(APIClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client) {}

QString APIInterceptor::messageOf(const QByteArray &body) {
    const ordered_json parsed = APIClient::errorBody(body);
    if (!parsed.is_object())
        return u"null"_s;
    const auto it = parsed.find("message");
    if (it == parsed.end() || it->is_null())
        return u"null"_s;
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

QCoro::Task<> APIInterceptor::onRequest(HttpRequest &request) {
    const Tokens tokens = co_await getTokens();
    const QString token = tokens.accessToken.value_or(u"null"_s);
    request.setHeader("Authorization", "Bearer " + token.toUtf8());
    request.refreshesBefore = m_settledRefreshes;
}

QCoro::Task<HttpResult> APIInterceptor::onError(HttpRequest request, HttpResult error) {
    const int status = error.responded ? error.statusCode : 0;
    if (status != 400 && status != 401)
        co_return error;
    // A gateway's own page or a garbled answer says nothing about the sign-in.
    if (error.answerKind() != AnswerKind::Refused)
        co_return error;
    co_return co_await onAccessExpired(std::move(request), std::move(error));
}

namespace {

// Whether a request went out with a token at all ("Bearer null" and a bare "Bearer" carry none).
bool carriedToken(const QByteArray &authorization) {
    const QByteArray token = authorization.mid(int(sizeof("Bearer ") - 1)).trimmed();
    return authorization.startsWith("Bearer ") && !token.isEmpty() && token != "null";
}

} // namespace

QCoro::Task<HttpResult> APIInterceptor::onAccessExpired(HttpRequest request, HttpResult error) {
    QPointer<APIInterceptor> self(this);
    const Tokens tokens = co_await getTokens();
    if (!self || !m_client)
        co_return error;
    // The member is leaving: nothing is refreshed or sent again with a token on the way out.
    const bool signingOut = SharedPreferencesManager::isSigningOut();

    const QString message = messageOf(error.body);
    const bool live = tokens.accessToken && !tokens.accessToken->isEmpty();
    const QByteArray sentWith = request.header("Authorization");
    const bool sentWithStored = live && sentWith == "Bearer " + tokens.accessToken->toUtf8();

    // The answer is about a token that has been replaced since the request left (a refresh or
    // another sign-in stored a new one; Qt holds back all but six requests per host, so a late
    // one may still carry the old token). Whatever it says, it does not speak for the stored
    // sign-in: the request goes again with the stored token.
    if (live && !sentWithStored) {
        if (signingOut || !carriedToken(sentWith) || request.staleRepeats >= kMaxStaleRepeats)
            co_return error;
        ++request.staleRepeats;
        request.isRetry = true;
        co_return co_await m_client->send(std::move(request));
    }

    const bool endedByServer =
        std::any_of(kSignInEndedTexts.begin(), kSignInEndedTexts.end(),
                    [&](const QString &text) { return message.contains(text); });
    // Sent with the stored token while a refresh is on its way: a service that has already
    // replaced the pair no longer knows that token and may call the sign-in over. The answer is
    // about the token the refresh replaces, so it is taken as that token's expiry: the request
    // joins the refresh and goes again with the new token (a refresh that fails ends the
    // sign-in on its own answer).
    const bool aboutReplacedToken =
        live && endedByServer && m_refreshing && !signingOut && !request.isRetry;
    if ((!live || endedByServer) && !aboutReplacedToken) {
        if (live) {
            // The stored sign-in is over: stored as over before anyone is told, exactly as a
            // sign-out is, so that the next start cannot bring it back.
            const auto written = co_await SharedPreferencesManager::writeSignedOut();
            if (!self)
                co_return error;
            if (!written.ok)
                qCWarning(lcApi) << "The ended sign-in could not be stored:" << written.error;
        }
        if (!(m_signInShowing && m_signInShowing())) {
            qCInfo(lcApi) << "The sign-in has ended; back to library sign-in";
            emit signInEnded();
        }
        co_return error;
    }
    if (message != kTokenExpired && !aboutReplacedToken)
        co_return error;
    if (request.isRetry) {
        qCWarning(lcApi) << "The token expired again during a refresh or its repetition; giving up";
        co_return error;
    }

    // It joins the refresh that runs, or shares the end of one that finished after it left;
    // only a request that expired with no refresh since it was sent starts one.
    RefreshOutcome outcome = m_lastRefresh;
    if (request.refreshesBefore >= m_settledRefreshes) {
        if (signingOut)
            co_return error;
        outcome = co_await refreshAccessToken();
        if (!self || !m_client)
            co_return error;
    }
    if (!outcome.refreshed)
        co_return outcome.failure.value_or(error);
    request.isRetry = true;
    co_return co_await m_client->send(std::move(request));
}

QCoro::Task<> APIInterceptor::beginSignOut() {
    QPointer<APIInterceptor> self(this);
    if (m_refreshing) {
        // The pair it brings is the newest the service knows: the sign-out request carries it.
        co_await qCoro(this, &APIInterceptor::refreshSettled, kSignOutWaitsForRefresh);
        if (!self)
            co_return;
    }
    SharedPreferencesManager::beginSignOut();
}

QCoro::Task<APIInterceptor::RefreshOutcome> APIInterceptor::refreshAccessToken() {
    if (m_refreshing) {
        co_await qCoro(this, &APIInterceptor::refreshSettled);
        // A copy: QCoro moves from an lvalue it is handed by co_return, and every waiter needs
        // the outcome whole.
        RefreshOutcome shared = m_lastRefresh;
        co_return shared;
    }
    QPointer<APIInterceptor> self(this);
    m_refreshing = true;
    const RefreshOutcome outcome = co_await runRefresh();
    if (!self)
        co_return outcome;
    m_refreshing = false;
    ++m_settledRefreshes;
    m_lastRefresh = outcome;
    emit refreshSettled();
    co_return outcome;
}

QCoro::Task<APIInterceptor::RefreshOutcome> APIInterceptor::runRefresh() {
    QPointer<APIInterceptor> self(this);
    // The sign-in this refresh is for; its pair is dropped if that sign-in is over by the time
    // the answer comes.
    const quint64 signIn = SharedPreferencesManager::signInGeneration();
    const Tokens tokens = co_await getTokens();
    if (!self || !m_client)
        co_return RefreshOutcome{false, HttpResult{}};
    HttpRequest refresh;
    refresh.method = "POST";
    refresh.path = APIPath::refresh;
    refresh.data = ordered_json{
        {"refreshToken", tokens.refreshToken ? ordered_json(tokens.refreshToken->toStdString())
                                             : ordered_json(nullptr)}};
    refresh.isRetry = true;
    qCInfo(lcApi) << "The access token expired; refreshing it";
    const HttpResult answer = co_await m_client->send(std::move(refresh));
    if (!self)
        co_return RefreshOutcome{false, answer};
    if (!answer.isSuccess())
        co_return RefreshOutcome{false, answer};

    const auto pair = api::auth::readRefreshAnswer(answer);
    if (!pair) {
        qCWarning(lcApi) << "The refresh answer holds no token pair; the stored sign-in is kept";
        co_return RefreshOutcome{};
    }
    PrefEntries entries;
    entries.append({PrefKey::access, PrefValue(*pair->accessToken)});
    entries.append({PrefKey::refresh, PrefValue(*pair->refreshToken)});
    const auto stored =
        co_await SharedPreferencesManager::writePrefsFor(signIn, std::move(entries));
    if (!stored.ok) {
        qCWarning(lcApi) << "The refreshed tokens could not be stored:" << stored.error;
        co_return RefreshOutcome{};
    }
    co_return RefreshOutcome{true, std::nullopt};
}
