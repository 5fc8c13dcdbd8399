#pragma once

#include "api/perpustakaan/perpustakaan_model.h"

#include <QVariant>

#include <optional>

// The library record travels to "/auth-user" as the route's argument in its JSON form: the
// record's writer (api::writeRecord) gives the JSON object, which goes through QJsonDocument
// into a QVariantMap (keys of the record, dates as ISO-8601 text, absent fields as null). The
// member sign-in reads it back with fromLibraryArgument (api::readRecord on the same JSON).
namespace LibraryRouteArgument {

[[nodiscard]] QVariant toArgument(const api::perpustakaan::Perpustakaan &library);
// Nothing when the argument is not such a map or does not read as a library record.
[[nodiscard]] std::optional<api::perpustakaan::Perpustakaan> fromArgument(const QVariant &argument);

} // namespace LibraryRouteArgument
