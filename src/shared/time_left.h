#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// How long a member may still read a book whose access ends today: the short form under a
// cover and in the reader's header.
namespace TimeLeft {

// Whole hours and minutes from `now` until `end`: "3j 25m"; "0j 0m" once `end` has passed.
[[nodiscard]] QString text(const QDateTime &end, const QDateTime &now);

// The text when `end` falls on today's date (as seen from `now`), nothing otherwise: the strip
// only shows on the last day.
[[nodiscard]] std::optional<QString> todayText(const std::optional<QDateTime> &end,
                                               const QDateTime &now);

} // namespace TimeLeft
