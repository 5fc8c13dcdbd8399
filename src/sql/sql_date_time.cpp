/*
 * Converts SqlDateTime to and from the ISO-8601 text stored in the database. toText writes the
 * date and the time to milliseconds, adds the extra microsecond digits when they are not zero, and
 * picks a zone suffix from the time spec. fromText accepts the looser forms its pattern allows and
 * rebuilds a QDateTime with the matching spec, so text written by toText can be read back by it.
 */
#include "sql/sql_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

QString SqlDateTime::toText() const {
    if (!dateTime.isValid())
        return {};
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(),
                                     d.day(), t.hour(), t.minute(), t.second(), t.msec());
    // Example: 123 ms and 456 µs give ".123456"; the modulo keeps the addition to three digits.
    if (microseconds > 0)
        text += QString::asprintf("%03d", microseconds % 1000);
    // Local time gets no suffix, and fromText reads a text without a zone as local time again.
    switch (dateTime.timeSpec()) {
    case Qt::LocalTime:
        break;
    case Qt::UTC:
        text += u'Z';
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone: {
        const int offset = dateTime.offsetFromUtc();
        // A zone equal to UTC is written "Z" like Qt::UTC; any other zone is written as a numeric
        // offset, and its name is not kept.
        if (dateTime.timeSpec() == Qt::TimeZone && offset == 0 &&
            dateTime.timeZone() == QTimeZone::utc()) {
            text += u'Z';
            break;
        }
        // Example: an offset of -19800 s gives 330 minutes, written "-05:30"; leftover seconds of
        // an offset are dropped.
        const int minutes = qAbs(offset) / 60;
        text +=
            QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
        break;
    }
    }
    return text;
}

std::optional<SqlDateTime> SqlDateTime::fromText(QStringView text) {
    // Built once per process. Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the
    // "Z", 9 to 11 the sign and offset; the whole time part is optional.
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})"
        u"(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,9}))?)?"
        u"\\s*(?:([Zz])|([+-])(\\d{2})(?::?(\\d{2}))?)?)?$"_s);
    const QString trimmed = text.trimmed().toString();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that did not match gives an empty view, which reads as 0, so a date alone becomes
    // midnight and missing seconds become 0.
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };

    const QDate date(number(1), number(2), number(3));
    // Up to six fraction digits count (milliseconds, then microseconds); finer ones are dropped.
    const QString fraction = QString(m.captured(7) + u"000000"_s).left(6);
    const QTime time(number(4), number(5), number(6), fraction.left(3).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const int micros = fraction.mid(3).toInt();

    QDateTime value;
    if (!m.capturedView(8).isEmpty()) {
        value = QDateTime(date, time, Qt::UTC);
    } else if (!m.capturedView(9).isEmpty()) {
        const int hours = number(10);
        const int minutes = number(11);
        // The pattern accepts any two digits, so an offset such as "+99:00" is refused here.
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = m.capturedView(9) == u"-" ? -1 : 1;
        value = QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    } else {
        value = QDateTime(date, time, Qt::LocalTime);
    }
    // A date-time Qt cannot represent gives nothing rather than an invalid value.
    if (!value.isValid())
        return std::nullopt;
    return SqlDateTime(value, micros);
}
