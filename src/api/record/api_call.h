#pragma once

// What every data function does: describe the request with its record reader, hand it to the
// application's client and return the client's response.

#include "api/api_client.h"
#include "api/record/record.h"

#include <optional>

namespace api {

// A request whose answer's "result" is read into the record R.
template <Record R> APIParam<R> recordParam(QString path, std::optional<Json> body = {}) {
    APIParam<R> p;
    p.path = std::move(path);
    p.data = std::move(body);
    return p;
}

// A request whose "result" is kept exactly as received.
inline APIParam<Json> rawParam(QString path, std::optional<Json> body = {}) {
    APIParam<Json> p;
    p.path = std::move(path);
    p.data = std::move(body);
    return p;
}

inline Json toJson(const QString &text) {
    return text.toStdString();
}

} // namespace api
