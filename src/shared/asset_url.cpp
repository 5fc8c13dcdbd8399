/*
 * Joins the API root, stripped of trailing slashes, to "/asset/public/" and the id.
 */
#include "asset_url.h"

#include "settings.h"

QString AssetUrl::publicAsset(const QString &apiRoot, const QString &id) {
    QString root = apiRoot;
    while (root.endsWith(u'/'))
        root.chop(1);
    return root + QStringLiteral("/asset/public/") + id;
}

QString AssetUrl::publicAsset(const QString &id) {
    return publicAsset(Settings::instance()->apiUrl(), id);
}
