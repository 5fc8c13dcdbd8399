#include "shared/date_utils.h"

#include <array>

using namespace Qt::StringLiterals;

bool DateUtils::isToday(const std::optional<QDateTime> &date, const QDateTime &now) {
    if (!date || !date->isValid())
        return false;
    return date->date() == now.toLocalTime().date();
}

QString DateUtils::dateTimeText(const QDateTime &date) {
    if (!date.isValid())
        return {};
    // Spelled here rather than by the system locale: a school PC set to English still shows
    // the member Indonesian.
    static const std::array<QString, 12> months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s,
                                                u"Mei"_s, u"Jun"_s, u"Jul"_s, u"Agu"_s,
                                                u"Sep"_s, u"Okt"_s, u"Nov"_s, u"Des"_s};
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    return QString::number(d.day()) + u' ' + months.at(d.month() - 1) + u' ' +
           QString::number(d.year()) + u", "_s + local.time().toString(u"HH.mm"_s);
}
