// Reading an answer from its status and bytes. Kept apart from the transfer so that the record
// readers' fuzz target can drive exactly what the client does with a body.
#include "api/api_client.h"

#include "api/api_log.h"
#include "api/record/record.h"

namespace {

// The JSON of a body, discarded when it is not JSON or nests deeper than any answer can.
ordered_json parseBody(const QByteArray &body) {
    return api::parseJson(body.constData(), std::size_t(body.size()));
}

} // namespace

AnswerKind HttpResult::answerKind() const {
    if (!responded)
        return AnswerKind::NoAnswer;
    if (isSuccess())
        return AnswerKind::Success;
    return api::classifyAnswer(statusCode, api::isServiceMessage(APIClient::errorBody(body)));
}

QString APIClient::unreadableAnswerMessage() {
    return QStringLiteral("Jawaban server tidak dapat dibaca");
}

ordered_json APIClient::errorBody(const QByteArray &body) {
    if (body.isEmpty())
        return nullptr;
    ordered_json parsed = parseBody(body);
    if (parsed.is_discarded())
        return QString::fromUtf8(body).toStdString();
    return parsed;
}

std::optional<ordered_json> APIClient::resultOf(const QByteArray &body) {
    if (body.trimmed().isEmpty())
        return ordered_json::object();
    ordered_json parsed = parseBody(body);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    auto it = parsed.find("result");
    if (it == parsed.end() || it->is_null())
        return ordered_json::object();
    return std::move(*it);
}

void APIClient::reportUnreadable(int status, const char *why) {
    // Never the body: answers carry tokens and personal data.
    qCWarning(lcApi) << "An answer with status" << status << "could not be read:" << why;
}
