#pragma once

#include <QDateTime>

#include <optional>

namespace DateUtils {

// Whether the date falls on today's calendar day: its year, month and day as seen in its own
// time zone against the local date of `now`. An absent or invalid date is not today.
[[nodiscard]] bool isToday(const std::optional<QDateTime> &date,
                           const QDateTime &now = QDateTime::currentDateTime());

} // namespace DateUtils

using DateUtils::isToday;
