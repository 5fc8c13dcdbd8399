#pragma once

#include "record.h"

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
} // namespace api::fields
