#pragma once

#include <QString>
#include <QUrl>

namespace AssetUrl {

// Full address of a public image (book covers, library logos, banners, icons) on the service:
// the API root, "/asset/public/" and the identifier as the service gave it.
[[nodiscard]] QString publicAsset(const QString &id);
[[nodiscard]] QString publicAsset(const QString &apiRoot, const QString &id);

} // namespace AssetUrl
