#pragma once

#include <QImage>

class QQuickItem;
class QSGNode;

// The scene-graph node that draws `image` over the whole of `item`, made or updated from `old`
// in an item's updatePaintNode(); the texture is made again only when `imageDirty`, which it
// clears. Null (and `old` deleted) while there is no image or no area to draw on.
QSGNode *imageNode(QQuickItem *item, QSGNode *old, const QImage &image, bool &imageDirty);
