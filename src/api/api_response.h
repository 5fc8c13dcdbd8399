#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

using ordered_json = nlohmann::ordered_json;

// The one transport status callers test: no HTTP response arrived at all (no connection,
// time-out, cancellation, a broken transfer).
enum class ResponseStatus { connectionError };

// What an exchange came to, as far as telling a service in trouble from a service that said no.
// The start-up check and the interceptor both decide by it, so a gateway's error page can never
// pass for a refused sign-in in one place and not in the other.
enum class AnswerKind {
    Success,  // a 2xx answer that could be read
    NoAnswer, // no HTTP answer at all: no connection, a refused connection, a time-out, cancelled
    // The service, or a gateway in front of it, could not serve the request: any 5xx, 408, 429,
    // or an answer that is not the service's JSON (a proxy's HTML page, an unreadable success).
    ServiceTrouble,
    Refused,  // 400, 401 or 403 with the service's message: the service turned the request down
    Rejected, // any other status with the service's message (404, 409, ...)
};

namespace api {

// The service answers every failure with a JSON object whose "message" is text.
[[nodiscard]] inline bool isServiceMessage(const ordered_json &body) {
    if (!body.is_object())
        return false;
    const auto it = body.find("message");
    return it != body.end() && it->is_string();
}

// The kind of an answer with an HTTP status; `serviceMessage` tells whether its body is the
// service's error object. A 2xx is a success here: whether its body can be read is for the
// reader of the record to say.
[[nodiscard]] constexpr AnswerKind classifyAnswer(int status, bool serviceMessage) {
    if (status >= 200 && status <= 299)
        return AnswerKind::Success;
    if (status >= 500 || status == 408 || status == 429 || !serviceMessage)
        return AnswerKind::ServiceTrouble;
    if (status == 400 || status == 401 || status == 403)
        return AnswerKind::Refused;
    return AnswerKind::Rejected;
}

} // namespace api

// A record reader reports a body it cannot read either by returning an empty std::optional or by
// throwing RecordReadError (or a nlohmann::json exception); the client turns both into a response
// without a record.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request that needs no record (downloads, calls whose answer is ignored).
using NoRecord = std::monostate;

namespace api::detail {
// Records declared by a field table (record.h) are read by walking it; defined there.
template <class R> R readByFields(const ordered_json &object);
} // namespace api::detail

// How the client reads a record of type T out of a "result" object, unless the request brings its
// own reader in APIParam::fromJson. Record types plug in by declaring one of
//     static std::optional<T> fromJson(const ordered_json &object);   // empty: unreadable
//     static T fromJson(const ordered_json &object);                  // throws RecordReadError
// ordered_json itself is passed through, NoRecord ignores the object.
template <typename T> std::optional<T> readRecord(const ordered_json &object) {
    if constexpr (std::is_same_v<T, ordered_json>) {
        return object;
    } else if constexpr (std::is_same_v<T, NoRecord>) {
        return NoRecord{};
    } else if constexpr (requires { T::fields(); }) {
        return api::detail::readByFields<T>(object);
    } else if constexpr (requires {
                             { T::fromJson(object) } -> std::same_as<std::optional<T>>;
                         }) {
        return T::fromJson(object);
    } else {
        static_assert(
            requires {
                { T::fromJson(object) } -> std::convertible_to<T>;
            },
            "a record type needs a static fromJson(const ordered_json &)");
        return T::fromJson(object);
    }
}

// What a server call returns: the record on success, else the HTTP status with the server's error
// body, else connectionError. Test `data` first, then isConnectionError(), then message().
template <typename T> struct APIResponse {
    using Error = std::variant<std::monostate, ResponseStatus, ordered_json>;

    // Present exactly when a request (not a download) succeeded and its answer could be read.
    std::optional<T> data;
    // HTTP status; absent when no response arrived.
    std::optional<int> statusCode;
    // connectionError, or the body of the failed answer (normally an object with "message").
    Error error;

    [[nodiscard]] bool isConnectionError() const {
        const auto *status = std::get_if<ResponseStatus>(&error);
        return status && *status == ResponseStatus::connectionError;
    }
    [[nodiscard]] AnswerKind answerKind() const {
        if (data)
            return AnswerKind::Success;
        if (isConnectionError() || !statusCode)
            return AnswerKind::NoAnswer;
        const ordered_json *body = errorBody();
        if (*statusCode >= 200 && *statusCode <= 299) // a download, or a success not readable
            return body ? AnswerKind::ServiceTrouble : AnswerKind::Success;
        return api::classifyAnswer(*statusCode, body && api::isServiceMessage(*body));
    }
    // The service answered and said no to the request (not: could not answer it).
    [[nodiscard]] bool isRefused() const { return answerKind() == AnswerKind::Refused; }

    // The error body, when the failure came with one.
    [[nodiscard]] const ordered_json *errorBody() const {
        return std::get_if<ordered_json>(&error);
    }
    // The text of the error body's "message" member; empty when there is none.
    [[nodiscard]] QString message() const {
        const auto *body = errorBody();
        if (!body || !body->is_object())
            return {};
        const auto it = body->find("message");
        if (it == body->end() || it->is_null())
            return {};
        return QString::fromStdString(it->is_string() ? it->template get<std::string>()
                                                      : it->dump());
    }
};

// Receives (received bytes, total bytes or -1 when unknown).
using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

// A request as an endpoint function describes it.
template <typename T> struct APIParam {
    // Relative to the API root ("/auth/login"), or a full http(s) URL (asset downloads).
    QString path;
    // Reads the record out of the answer's "result" object; empty means readRecord<T>.
    std::function<std::optional<T>(const ordered_json &)> fromJson;
    // Request body, sent as JSON text with its keys in their order.
    std::optional<ordered_json> data;
    // An object whose members become the query string in their order: text as it stands, numbers
    // in decimal, booleans as "true"/"false"; a null member is sent as an empty value.
    std::optional<ordered_json> queryParameters;
    ProgressCallback onReceiveProgress;
};
