/*
 * Shows one page's thumbnail from a ThumbnailCache. The item's page is 1-based and the cache's is
 * 0-based, so each call passes m_page - 1, and page 0 means none. refresh() runs when the page,
 * cache, size, scene, pixel ratio or visibility changes, or when the cache reports the page ready
 * or cleared. letGo() drops the pending request when the page or cache is replaced, the item
 * hides, or it is destroyed.
 */
#include "reader/thumbnail_item.h"

#include "reader/image_node.h"

#include <QQuickWindow>

#include <cmath>

ThumbnailItem::ThumbnailItem(QQuickItem *parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

ThumbnailItem::~ThumbnailItem() {
    letGo();
}

void ThumbnailItem::letGo() {
    if (m_thumbnails && m_page >= 1)
        m_thumbnails->release(m_page - 1);
}

void ThumbnailItem::setThumbnails(ThumbnailCache *thumbnails) {
    if (m_thumbnails == thumbnails)
        return;
    letGo();
    // This drops every connection from the old cache to this item, so a later ready() from it no
    // longer refreshes a cell that has moved on.
    if (m_thumbnails)
        m_thumbnails->disconnect(this);
    m_thumbnails = thumbnails;
    if (m_thumbnails) {
        connect(m_thumbnails, &ThumbnailCache::ready, this, [this](int page) {
            if (page == m_page - 1)
                refresh();
        });
        connect(m_thumbnails, &ThumbnailCache::cleared, this, &ThumbnailItem::refresh);
    }
    emit thumbnailsChanged();
    refresh();
}

void ThumbnailItem::setPage(int page) {
    if (m_page == page)
        return;
    letGo();
    m_page = page;
    emit pageChanged();
    refresh();
}

QSize ThumbnailItem::wantedPixelSize() const {
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return {int(std::lround(width() * dpr)), int(std::lround(height() * dpr))};
}

void ThumbnailItem::refresh() {
    QImage next;
    const QSize wanted = wantedPixelSize();
    if (m_thumbnails && m_page >= 1 && !wanted.isEmpty()) {
        next = m_thumbnails->image(m_page - 1, wanted);
        if (next.isNull()) {
            // An image at another size stands in until the right one arrives; only a visible item
            // asks for a render.
            next = m_thumbnails->anyImage(m_page - 1);
            if (isVisible())
                m_thumbnails->request(m_page - 1, wanted);
        }
    }
    const bool had = hasImage();
    // The image is replaced and update() called only when it is a different image, not on every
    // refresh.
    if (next.cacheKey() != m_image.cacheKey() || next.isNull() != m_image.isNull()) {
        m_image = next;
        m_imageDirty = true;
        update();
    }
    if (had != hasImage())
        emit hasImageChanged();
}

void ThumbnailItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refresh();
    else
        update();
}

void ThumbnailItem::itemChange(ItemChange change, const ItemChangeData &value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        refresh();
    else if (change == ItemVisibleHasChanged)
        value.boolValue ? refresh() : letGo();
}

QSGNode *ThumbnailItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    return imageNode(this, old, m_image, m_imageDirty);
}
