#pragma once

#include "api/api_response.h"

#include <QString>

// The text a form shows for a failed request: no connection, or the server's own message. An
// answer without a message still says something, with its HTTP status.
template <typename T> QString formFailureText(const APIResponse<T> &response) {
    if (response.isConnectionError() || !response.statusCode)
        return QStringLiteral("Kesalahan koneksi");
    const QString message = response.message();
    if (!message.isEmpty())
        return message;
    return QStringLiteral("Terjadi kesalahan pada server (%1)").arg(*response.statusCode);
}
