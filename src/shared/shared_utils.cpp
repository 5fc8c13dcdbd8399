/*
 * Helpers for QML, reached through one process instance that create() returns with C++ ownership:
 * opening links, testing a date for today, and converting between asset ids and public asset
 * addresses.
 */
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
    // Undefined, null or a value with no date form is not today.
    if (!date.isValid() || date.isNull() || !date.canConvert<QDateTime>())
        return false;
    return DateUtils::isToday(date.toDateTime());
}

QUrl Utils::publicAssetUrl(const QString &id) {
    if (id.trimmed().isEmpty())
        return {};
    return QUrl(APIPath::publicAsset(id));
}

QString Utils::publicAssetId(const QUrl &url) {
    if (url.isEmpty())
        return {};
    // The address of an empty id serves as the prefix, and the rest of the text is taken as the
    // id.
    const QString prefix = APIPath::publicAsset(QString());
    const QString text = url.toString();
    if (!text.startsWith(prefix))
        return {};
    // Only an exact round trip counts, so an address that merely starts the same way is never
    // taken for an asset.
    const QString id = text.mid(prefix.size());
    return publicAssetUrl(id) == url ? id : QString();
}
