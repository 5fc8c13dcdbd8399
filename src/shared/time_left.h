#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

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

// Shown when the access has ended.
inline const QString kTextEnded = QStringLiteral("Masa pinjam habis");

// Whether the access that ends at `end` has ended by `now`; an unknown end never does.
[[nodiscard]] bool hasEnded(const std::optional<QDateTime> &end, const QDateTime &now);

// When the access ends, every day of it: "Berakhir 20 Des 2026, 14.30"; "Masa pinjam habis"
// once it has; empty when the end is not known.
[[nodiscard]] QString endText(const std::optional<QDateTime> &end, const QDateTime &now);

// The clock's values of a card, in the order the card models declare their roles.
enum class CardTime { TodayText, EndText, Ended };
[[nodiscard]] QVariant cardValue(CardTime which, const std::optional<QDateTime> &end,
                                 const QDateTime &now);

} // namespace TimeLeft
