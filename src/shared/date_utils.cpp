#include "shared/date_utils.h"

bool DateUtils::isToday(const std::optional<QDateTime> &date, const QDateTime &now) {
    if (!date || !date->isValid())
        return false;
    return date->date() == now.toLocalTime().date();
}
