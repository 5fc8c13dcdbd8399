#pragma once

#include "api/api_client.h"
#include "api/api_response.h"

#include <QString>

// The text a form shows for a request that brought no record: no connection, else the server's
// own message. An answer without a message still says something: a success status that could
// not be read says so, any other status is named.
namespace FormFailure {

inline const QString kConnectionError = QStringLiteral("Kesalahan koneksi");

[[nodiscard]] inline QString serverFault(int status) {
    return QStringLiteral("Terjadi kesalahan pada server (HTTP %1)").arg(status);
}

template <typename T> [[nodiscard]] QString text(const APIResponse<T> &response) {
    if (response.isConnectionError() || !response.statusCode)
        return kConnectionError;
    const QString message = response.message();
    if (!message.isEmpty())
        return message;
    const int status = *response.statusCode;
    // A success is no error to number: what failed is reading its answer.
    if (status >= 200 && status <= 299)
        return APIClient::unreadableAnswerMessage();
    return serverFault(status);
}

} // namespace FormFailure
