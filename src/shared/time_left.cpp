#include "shared/time_left.h"

#include "shared/date_utils.h"

using namespace Qt::StringLiterals;

namespace TimeLeft {

QString text(const QDateTime &end, const QDateTime &now) {
    const qint64 minutes = std::max<qint64>(0, now.secsTo(end) / 60);
    return QString::number(minutes / 60) + u"j "_s + QString::number(minutes % 60) + u"m"_s;
}

std::optional<QString> todayText(const std::optional<QDateTime> &end, const QDateTime &now) {
    if (!end || !end->isValid() || !isToday(end, now))
        return std::nullopt;
    return text(*end, now);
}

} // namespace TimeLeft
