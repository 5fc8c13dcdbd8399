#include "api/api_interceptor.h"

#include "api/auth/auth_model.h"

#include "api/api_log.h"
#include "api/api_path.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

PrefValue prefOf(const std::optional<QString> &text) {
    return text ? PrefValue(*text) : PrefValue(std::monostate{});
}

} // namespace

QCoro::Task<Tokens> getTokens() {
    Tokens tokens;
    tokens.accessToken = co_await SharedPreferencesManager::readPref<QString>(PrefKey::access);
    tokens.refreshToken = co_await SharedPreferencesManager::readPref<QString>(PrefKey::refresh);
    co_return tokens;
}

// The new pair of a refresh answer, or nothing when the answer cannot be read.
std::optional<api::auth::signin::Token> refreshedPair(const ordered_json &result) {
    try {
        return api::readRecord<api::auth::RefreshAnswer>(result).token.value_or(
            api::auth::signin::Token{});
    } catch (const RecordReadError &) {
        return std::nullopt;
    }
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

    const HttpResult refreshed = co_await refreshAccessToken();
    if (!self || !m_client)
        co_return error;
    if (!refreshed.isSuccess())
        co_return refreshed;
    const auto pair = refreshedPair(
        APIClient::toResponse<ordered_json>(refreshed, {}).data.value_or(ordered_json()));
    if (!pair) {
        qCWarning(lcApi) << "The refresh answer could not be read; the request fails";
        co_return error;
    }
    PrefEntries entries;
    entries.append({PrefKey::access, prefOf(pair->accessToken)});
    entries.append({PrefKey::refresh, prefOf(pair->refreshToken)});
    const auto stored = co_await SharedPreferencesManager::writePrefs(std::move(entries));
    if (!stored.ok)
        qCWarning(lcApi) << "The refreshed tokens could not be stored:" << stored.error;
    if (!self || !m_client)
        co_return error;

    request.isRetry = true;
    co_return co_await m_client->send(std::move(request));
}

QCoro::Task<HttpResult> APIInterceptor::refreshAccessToken() {
    const Tokens tokens = co_await getTokens();
    if (!m_client)
        co_return HttpResult{};
    HttpRequest refresh;
    refresh.method = "POST";
    refresh.path = APIPath::refresh;
    refresh.data = ordered_json{
        {"refreshToken", tokens.refreshToken ? ordered_json(tokens.refreshToken->toStdString())
                                             : ordered_json(nullptr)}};
    refresh.isRetry = true;
    qCInfo(lcApi) << "The access token expired; refreshing it";
    co_return co_await m_client->send(std::move(refresh));
}
