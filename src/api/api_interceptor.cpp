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
    co_return co_await onAccessExpired(std::move(request), std::move(error));
}

QCoro::Task<HttpResult> APIInterceptor::onAccessExpired(HttpRequest request, HttpResult error) {
    QPointer<APIInterceptor> self(this);
    const Tokens tokens = co_await getTokens();
    if (!self)
        co_return error;
    const QString message = messageOf(error.body);
    const bool tokenMissing = !tokens.accessToken || tokens.accessToken->isEmpty();
    const bool ended =
        tokenMissing || std::any_of(kSignInEndedTexts.begin(), kSignInEndedTexts.end(),
                                    [&](const QString &text) { return message.contains(text); });
    if (ended) {
        if (!(m_signInShowing && m_signInShowing())) {
            qCInfo(lcApi) << "The sign-in has ended; back to library sign-in";
            emit signInEnded();
        }
        co_return error;
    }
    if (message != kTokenExpired)
        co_return error;
    if (request.isRetry) {
        qCWarning(lcApi) << "The token expired again during a refresh or its repetition; giving up";
        co_return error;
    }

    // Sent with a token that is no longer the stored one: another request has refreshed the
    // pair since, so this one only needs to go again. Otherwise it joins the refresh that runs,
    // or shares the end of one that finished after it left; only a request that expired with
    // no refresh since it was sent starts one.
    const QByteArray sentWith = request.header("Authorization");
    if (sentWith == "Bearer " + tokens.accessToken->toUtf8()) {
        RefreshOutcome outcome = m_lastRefresh;
        if (request.refreshesBefore >= m_settledRefreshes) {
            outcome = co_await refreshAccessToken();
            if (!self || !m_client)
                co_return error;
        }
        if (!outcome.refreshed)
            co_return outcome.failure.value_or(error);
    }
    request.isRetry = true;
    co_return co_await m_client->send(std::move(request));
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
    const auto stored = co_await SharedPreferencesManager::writePrefs(std::move(entries));
    if (!stored.ok) {
        qCWarning(lcApi) << "The refreshed tokens could not be stored:" << stored.error;
        co_return RefreshOutcome{};
    }
    co_return RefreshOutcome{true, std::nullopt};
}
