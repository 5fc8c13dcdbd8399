#include "shared/shared_utils.h"

#include "api/api_path.h"
#include "shared/date_utils.h"
#include "shared/launch_url.h"

#include <QCoreApplication>
#include <QQmlEngine>

Utils *Utils::instance() {
    static auto *utils = new Utils(QCoreApplication::instance());
    return utils;
}

Utils *Utils::create(QQmlEngine *, QJSEngine *) {
    auto *utils = instance();
    QQmlEngine::setObjectOwnership(utils, QQmlEngine::CppOwnership);
    return utils;
}

bool Utils::launchUrl(const QString &url) {
    return Links::launchUrl(url);
}

bool Utils::isToday(const QVariant &date) {
    if (!date.isValid() || date.isNull() || !date.canConvert<QDateTime>())
        return false;
    return DateUtils::isToday(date.toDateTime());
}

QUrl Utils::publicAssetUrl(const QString &id) {
    if (id.trimmed().isEmpty())
        return {};
    return QUrl(APIPath::publicAsset(id));
}
