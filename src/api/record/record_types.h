#pragma once

#include "api/record/record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Shorthands for the field types of the record families.
namespace api::fields {
using Text = std::optional<QString>;
using Time = std::optional<QDateTime>;
using Int = std::optional<qint64>;
using Bool = std::optional<bool>;
using Real = std::optional<double>;
using Any = std::optional<Json>;
template <class R> using Obj = std::optional<R>;
template <class R> using List = QList<R>;

// Small records that several answers embed with the same keys; each family names them itself.
struct NamedRole {
    using Self = NamedRole;
    Text nama;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(nama)}; }
};
struct AssetRef {
    using Self = AssetRef;
    Text id, originalName;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(originalName)};
    }
};
} // namespace api::fields
