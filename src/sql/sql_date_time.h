#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// A date-time as the local database keeps it: ISO-8601 extended text with milliseconds, and
// microseconds when they are not zero ("2024-05-01T13:45:10.123", "2024-05-01T06:45:10.123456Z").
// A time of the device is local time and carries no zone; a time from the server keeps its zone
// ("Z" for UTC, otherwise "+hh:mm").
//
// QDateTime stops at milliseconds, so the microseconds a stored text may carry are kept beside
// it: a row that is read and written back keeps its text.
struct SqlDateTime {
    QDateTime dateTime;
    // Microseconds beyond the milliseconds of `dateTime`, 0 to 999.
    int microseconds = 0;

    SqlDateTime() = default;
    SqlDateTime(QDateTime value, int extraMicroseconds = 0)
        : dateTime(std::move(value))
        , microseconds(extraMicroseconds) {}

    [[nodiscard]] bool isValid() const { return dateTime.isValid(); }
    // Empty for an invalid date-time.
    [[nodiscard]] QString toText() const;
    // Reads the extended form with or without fraction and zone, with "T" or a space between date
    // and time, or a date alone (midnight local time). Nothing for anything else.
    [[nodiscard]] static std::optional<SqlDateTime> fromText(QStringView text);

    friend bool operator==(const SqlDateTime &a, const SqlDateTime &b) {
        return a.dateTime == b.dateTime && a.dateTime.timeSpec() == b.dateTime.timeSpec() &&
               a.dateTime.offsetFromUtc() == b.dateTime.offsetFromUtc() &&
               a.microseconds == b.microseconds;
    }
};
