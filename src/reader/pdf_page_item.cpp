/*
 * Draws one page of a viewer's document from the viewer's page cache. Every input that can change
 * what should be shown ends in refresh(): the viewer, the page number, the item's size, window or
 * pixel ratio, the item becoming visible, a new source or layout, or the cache announcing a
 * finished image. refresh() picks the image and marks it dirty only when it differs from the one
 * held. updatePaintNode() then passes that image and the dirty flag to imageNode() for drawing.
 */
#include "reader/pdf_page_item.h"

#include "reader/image_node.h"

#include <QQuickWindow>

#include <cmath>

PdfPageItem::PdfPageItem(QQuickItem *parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void PdfPageItem::setViewer(PdfViewerController *viewer) {
    if (m_viewer == viewer)
        return;
    // Detaches from the old viewer's signals, so that its source and layout changes no longer
    // refresh this item.
    if (m_viewer)
        m_viewer->disconnect(this);
    m_viewer = viewer;
    if (m_viewer) {
        connect(m_viewer->pageCache(), &PageCache::pageReady, this, [this](int page, QSize size) {
            // Only an image of this item's page (the cache counts from 0) at exactly the wanted
            // size is worth a refresh; renders of other pages or other sizes are ignored.
            if (page == m_page - 1 && size == wantedPixelSize())
                refresh();
        });
        connect(m_viewer, &PdfViewerController::sourceChanged, this, &PdfPageItem::refresh);
        connect(m_viewer, &PdfViewerController::layoutChanged, this, &PdfPageItem::refresh);
    }
    emit viewerChanged();
    // Refreshed at once, so an item given a new viewer shows its page without waiting for a
    // signal.
    refresh();
}

void PdfPageItem::setPage(int page) {
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
    refresh();
}

QSize PdfPageItem::wantedPixelSize() const {
    // The size the viewer renders ahead at, so that a page turn finds its image cached.
    if (m_viewer) {
        const QSize planned = m_viewer->pixelSizeFor(m_page);
        if (!planned.isEmpty())
            return planned;
    }
    // Without a planned size (no viewer yet, or a viewer with no viewport), the item's own size in
    // device pixels is used: 400×600 at ratio 2 asks for 800×1200.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return {int(std::lround(width() * dpr)), int(std::lround(height() * dpr))};
}

void PdfPageItem::refresh() {
    QImage next;
    bool sharp = false;
    const QSize wanted = wantedPixelSize();
    // A page outside the document or an empty wanted size leaves `next` null, which clears the
    // item.
    if (m_viewer && m_page >= 1 && m_page <= m_viewer->pageCount() && !wanted.isEmpty()) {
        PageCache *cache = m_viewer->pageCache();
        next = cache->image(m_page - 1, wanted);
        sharp = !next.isNull();
        if (!sharp) {
            next = cache->anyImage(m_page - 1);
            if (isVisible())
                cache->request(m_page - 1, wanted);
        }
    }
    // Comparing cache keys means fetching the same image again does not mark it dirty; the null
    // test also catches a change to or from a null image.
    if (next.cacheKey() != m_image.cacheKey() || next.isNull() != m_image.isNull()) {
        m_image = next;
        m_imageDirty = true;
        update();
    }
    if (sharp != m_sharp) {
        m_sharp = sharp;
        emit sharpChanged();
    }
}

void PdfPageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A new size needs an image of a new size; a move alone only needs a repaint.
    if (newGeometry.size() != oldGeometry.size())
        refresh();
    else
        update();
}

void PdfPageItem::itemChange(ItemChange change, const ItemChangeData &value) {
    QQuickItem::itemChange(change, value);
    // A new window or pixel ratio changes the wanted size, and an item that becomes visible may
    // now request the render it skipped while hidden.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged ||
        (change == ItemVisibleHasChanged && value.boolValue))
        refresh();
}

QSGNode *PdfPageItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    return imageNode(this, old, m_image, m_imageDirty);
}
