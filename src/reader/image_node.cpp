/*
 * Keeps one image node per item: a new node owns its texture and filters linearly, and on each
 * update its rect follows the item's bounds, so a resize needs no new texture.
 */
#include "reader/image_node.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode *imageNode(QQuickItem *item, QSGNode *old, const QImage &image, bool &imageDirty) {
    auto *node = static_cast<QSGImageNode *>(old);
    if (image.isNull() || item->width() <= 0 || item->height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = item->window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so the upload is forced whatever the caller passed.
        imageDirty = true;
    }
    if (imageDirty) {
        node->setTexture(item->window()->createTextureFromImage(image));
        imageDirty = false;
    }
    node->setRect(item->boundingRect());
    return node;
}
