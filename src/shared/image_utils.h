#pragma once

#include <QByteArray>
#include <QStringList>

// Warms the vector images that the first screens show, on a worker thread, so that the first
// frame that needs them does not load the SVG plugin and parse them on the UI thread.
namespace ImageUtils {

const QStringList &precachedImages();
void prechacheImages();
// The bytes of a warmed image, empty when it is not (yet) in the cache.
QByteArray cached(const QString &assetName);
bool isCached(const QString &assetName);

} // namespace ImageUtils
