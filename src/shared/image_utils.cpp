/*
 * Keeps one process-wide map from asset path to SVG bytes, guarded by a single mutex.
 * prechacheImages() claims every listed path not yet in the map while holding the lock, then reads
 * and renders the claimed paths on a QtConcurrent worker, storing each file's bytes as it
 * finishes. cached() and isCached() read the same map from any thread.
 */
#include "shared/image_utils.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent>

namespace {
QMutex g_mutex;
QHash<QString, QByteArray> g_cache;
} // namespace

const QStringList &ImageUtils::precachedImages() {
    static const QStringList names{
        QStringLiteral("assets/illustrations/office.svg"),
        QStringLiteral("assets/illustrations/chart.svg"),
        QStringLiteral("assets/icons/whatsapp.svg"),
        QStringLiteral("assets/icons/all-category.svg"),
        QStringLiteral("assets/icons/category-bg.svg"),
        QStringLiteral("assets/icons/coin.svg"),
        QStringLiteral("assets/illustrations/token.svg"),
        QStringLiteral("assets/icons/notifications.svg"),
        QStringLiteral("assets/icons/notifications-unread.svg"),
        QStringLiteral("assets/illustrations/empty.svg"),
    };
    return names;
}

void ImageUtils::prechacheImages() {
    QStringList todo;
    {
        QMutexLocker lock(&g_mutex);
        for (const auto &name : precachedImages())
            if (!g_cache.contains(name)) {
                // An empty entry marks the name as claimed, and isCached() stays false until the
                // worker stores the bytes. A file that cannot be opened keeps its empty entry, so
                // it is never read again.
                g_cache.insert(name, {}); // taken: a second call does not read it again
                todo << name;
            }
    }
    if (todo.isEmpty())
        return;
    (void)QtConcurrent::run([todo] {
        for (const auto &name : todo) {
            QFile f(QStringLiteral(":/") + name);
            if (!f.open(QIODevice::ReadOnly))
                continue; // warming failures are not reported
            const QByteArray bytes = f.readAll();
            QSvgRenderer renderer(bytes);
            if (renderer.isValid()) {
                // Painting once into a throwaway 16×16 image makes the renderer do its parse and
                // paint work here, off the UI thread. The image itself is then dropped.
                QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                QPainter p(&img);
                renderer.render(&p);
            }
            QMutexLocker lock(&g_mutex);
            g_cache.insert(name, bytes);
        }
    });
}

QByteArray ImageUtils::cached(const QString &assetName) {
    QMutexLocker lock(&g_mutex);
    return g_cache.value(assetName);
}

bool ImageUtils::isCached(const QString &assetName) {
    QMutexLocker lock(&g_mutex);
    return !g_cache.value(assetName).isEmpty();
}
