/*
 * Builds the access-time texts of a book card from an optional end and the current moment, which
 * is passed in so the caller fixes the clock. cardValue() picks one of these texts by the role
 * being asked for.
 */
#include "shared/time_left.h"

#include "shared/date_utils.h"

using namespace Qt::StringLiterals;

namespace TimeLeft {

QString text(const QDateTime &end, const QDateTime &now) {
    // secsTo() is negative after the end and is clamped to zero, and the division truncates to
    // whole minutes: 12,359 seconds give 205 minutes, shown as 3j 25m.
    const qint64 minutes = std::max<qint64>(0, now.secsTo(end) / 60);
    return QString::number(minutes / 60) + u"j "_s + QString::number(minutes % 60) + u"m"_s;
}

std::optional<QString> todayText(const std::optional<QDateTime> &end, const QDateTime &now) {
    if (!end || !end->isValid() || !isToday(end, now))
        return std::nullopt;
    return text(*end, now);
}

bool hasEnded(const std::optional<QDateTime> &end, const QDateTime &now) {
    return end && end->isValid() && *end <= now;
}

QString endText(const std::optional<QDateTime> &end, const QDateTime &now) {
    if (!end || !end->isValid())
        return {};
    if (hasEnded(end, now))
        return kTextEnded;
    return u"Berakhir "_s + DateUtils::dateTimeText(*end);
}

QVariant cardValue(CardTime which, const std::optional<QDateTime> &end, const QDateTime &now) {
    switch (which) {
    case CardTime::TodayText:
        return todayText(end, now).value_or(QString());
    case CardTime::EndText:
        return endText(end, now);
    case CardTime::Ended:
        return hasEnded(end, now);
    }
    return {};
}

} // namespace TimeLeft
