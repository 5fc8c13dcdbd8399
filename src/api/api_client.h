#pragma once

#include "api/api_response.h"
#include "api/cancel_token.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <utility>

class APIInterceptor;
class QNetworkAccessManager;

// One request on the wire, as the client and its interceptor see it.
struct HttpRequest {
    QByteArray method = "GET";
    QString path; // relative to the API root, or a full http(s) URL
    std::optional<ordered_json> data;
    std::optional<ordered_json> queryParameters;
    ProgressCallback onReceiveProgress;
    std::optional<CancelToken> cancelToken;
    // Download target; empty keeps the body in memory.
    QString savePath;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Set on the refresh request and on a request repeated after a refresh, so that an expired
    // token answered to them ends the exchange instead of starting another refresh.
    bool isRetry = false;
    // How many token refreshes had ended when the interceptor let the request go.
    quint64 refreshesBefore = 0;
    // How often the request went again because its answer was about a token already replaced.
    int staleRepeats = 0;

    void setHeader(const QByteArray &name, const QByteArray &value);
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

// What came back: a complete HTTP answer (status and body), or nothing usable.
struct HttpResult {
    bool responded = false; // false: no connection, time-out, cancellation, broken transfer
    int statusCode = 0;
    QByteArray body; // empty for a completed download

    [[nodiscard]] bool isSuccess() const {
        return responded && statusCode >= 200 && statusCode <= 299;
    }
    // The same rule as APIResponse::answerKind(), before any record is read.
    [[nodiscard]] AnswerKind answerKind() const;
};

// The one HTTP client of the application. Every call goes through the installed interceptor
// (bearer header, token refresh, end of sign-in), is joined to the API root from the settings,
// and verifies TLS certificates. It follows at most five redirects: never from https to http,
// to another origin only for GET and HEAD (a body is never resent elsewhere), and the
// "Authorization" header goes only to the origin of the API root.
//
// Failures come back as values, never as exceptions: connectionError when no complete HTTP answer
// arrived, the status and the error body for a status outside 200-299, and for a success whose
// body cannot be read into the record, the status with {"message": "<unreadable answer>"}.
class APIClient : public QObject {
    Q_OBJECT

public:
    struct Timeouts {
        // Until the request is on the wire (connection, TLS handshake).
        std::chrono::milliseconds connect{30000};
        // Waiting for the answer and between two chunks of it.
        std::chrono::milliseconds receive{30000};
    };
    static constexpr int kMaxRedirects = 5;
    // Bodies kept in memory stop here (downloads go to disk and are not bounded).
    static constexpr qint64 kMaxBodyBytes = 64LL * 1024 * 1024;
    // The "message" of the error object for a success answer that cannot be read.
    static QString unreadableAnswerMessage();

    // The application's client, with its interceptor installed.
    static APIClient *instance();

    explicit APIClient(QObject *parent = nullptr);
    ~APIClient() override;

    void setInterceptor(APIInterceptor *interceptor);
    [[nodiscard]] APIInterceptor *interceptor() const;
    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }
    [[nodiscard]] Timeouts timeouts() const { return m_timeouts; }

    template <typename T>
    QCoro::Task<APIResponse<T>> get(APIParam<T> param, std::optional<CancelToken> cancel = {}) {
        return request<T>("GET", std::move(param), std::move(cancel));
    }
    template <typename T>
    QCoro::Task<APIResponse<T>> post(APIParam<T> param, std::optional<CancelToken> cancel = {}) {
        return request<T>("POST", std::move(param), std::move(cancel));
    }
    template <typename T>
    QCoro::Task<APIResponse<T>> patch(APIParam<T> param, std::optional<CancelToken> cancel = {}) {
        return request<T>("PATCH", std::move(param), std::move(cancel));
    }
    // DELETE ("delete" is taken by the language).
    template <typename T>
    QCoro::Task<APIResponse<T>> del(APIParam<T> param, std::optional<CancelToken> cancel = {}) {
        return request<T>("DELETE", std::move(param), std::move(cancel));
    }

    // GETs param.path into savePath. The body goes to a temporary file beside the target that
    // replaces it only once complete; an error status or a broken transfer leaves the target as
    // it was. The response carries the status alone (no record).
    QCoro::Task<APIResponse<NoRecord>> download(APIParam<NoRecord> param, QString savePath,
                                                std::optional<CancelToken> cancel = {});

    // The whole exchange: interceptor before, transfer, interceptor on failure. The interceptor
    // uses it to send the refresh and to repeat a request.
    QCoro::Task<HttpResult> send(HttpRequest request);

    // Turns an answer into the caller's response, reading the record with `reader`.
    template <typename T>
    static APIResponse<T>
    toResponse(const HttpResult &result,
               const std::function<std::optional<T>(const ordered_json &)> &reader);

    // The JSON of an error body: the decoded body, its text when it is not JSON, null when empty.
    static ordered_json errorBody(const QByteArray &body);

signals:
    // A request got a success answer: the service is reachable again, whatever failed before.
    void serviceAnswered();

private:
    template <typename T>
    QCoro::Task<APIResponse<T>> request(QByteArray method, APIParam<T> param,
                                        std::optional<CancelToken> cancel) {
        HttpRequest req;
        req.method = std::move(method);
        req.path = std::move(param.path);
        req.data = std::move(param.data);
        req.queryParameters = std::move(param.queryParameters);
        req.onReceiveProgress = std::move(param.onReceiveProgress);
        req.cancelToken = std::move(cancel);
        const HttpResult result = co_await send(std::move(req));
        co_return toResponse<T>(result, param.fromJson);
    }

    struct Hop;
    QCoro::Task<HttpResult> transfer(const HttpRequest &request);
    QCoro::Task<Hop> transferOnce(const HttpRequest &request, QUrl url, QByteArray method,
                                  std::optional<QByteArray> body, bool withAuthorization);
    [[nodiscard]] QUrl resolve(const HttpRequest &request) const;

    // The "result" member of a success body (an empty object when absent), or nothing when the
    // body is not a JSON object.
    static std::optional<ordered_json> resultOf(const QByteArray &body);
    static void reportUnreadable(int status, const char *why);

    QNetworkAccessManager *m_nam;
    QPointer<APIInterceptor> m_interceptor;
    Timeouts m_timeouts;
};

template <typename T>
APIResponse<T>
APIClient::toResponse(const HttpResult &result,
                      const std::function<std::optional<T>(const ordered_json &)> &reader) {
    APIResponse<T> response;
    if (!result.responded) {
        response.error = ResponseStatus::connectionError;
        return response;
    }
    response.statusCode = result.statusCode;
    if (!result.isSuccess()) {
        response.error = errorBody(result.body);
        return response;
    }
    const auto unreadable = [&](const char *why) {
        reportUnreadable(result.statusCode, why);
        response.error = ordered_json{{"message", unreadableAnswerMessage().toStdString()}};
        return response;
    };
    const auto object = resultOf(result.body);
    if (!object)
        return unreadable("the body is not a JSON object");
    try {
        std::optional<T> record = reader ? reader(*object) : readRecord<T>(*object);
        if (!record)
            return unreadable("the record reader refused it");
        response.data = std::move(*record);
    } catch (const RecordReadError &) {
        return unreadable("the record reader refused it");
    } catch (const nlohmann::json::exception &) {
        return unreadable("a member has the wrong JSON type");
    } catch (const std::exception &) {
        return unreadable("the record reader failed");
    }
    return response;
}
