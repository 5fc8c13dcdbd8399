#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace DateUtils {

// Whether the date falls on today's calendar day: its year, month and day as seen in its own
// time zone against the local date of `now`. An absent or invalid date is not today.
[[nodiscard]] bool isToday(const std::optional<QDateTime> &date,
                           const QDateTime &now = QDateTime::currentDateTime());

// The date and time in Indonesian as a card shows them, in local time: "20 Des 2026, 14.30".
// Empty for an invalid date.
[[nodiscard]] QString dateTimeText(const QDateTime &date);

} // namespace DateUtils

using DateUtils::isToday;
