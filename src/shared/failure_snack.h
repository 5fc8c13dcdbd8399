#pragma once

#include "api/api_response.h"
#include "shared/snackbar.h"

#include <QString>

// How the screens report a request that brought no record: a red snack bar
// that says the service could not be reached, or one titled with the HTTP status that carries
// the server's own message.
namespace FailureSnack {

struct Text {
    QString title;
    QString message;
};

inline const QString kConnection = QStringLiteral("Terjadi kesalahan koneksi");
// Said when the server's answer carries no message of its own.
inline const QString kNoMessage = QStringLiteral("Terjadi Kesalahan");

template <typename T> [[nodiscard]] Text textOf(const APIResponse<T> &response) {
    if (response.isConnectionError() || !response.statusCode)
        return {QString(), kConnection};
    const QString message = response.message();
    return {QStringLiteral("Error ") + QString::number(*response.statusCode),
            message.isEmpty() ? kNoMessage : message};
}

template <typename T> void show(const APIResponse<T> &response) {
    const Text text = textOf(response);
    Snackbar::instance()->failure(text.message, text.title);
}

} // namespace FailureSnack
