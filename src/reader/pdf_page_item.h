#pragma once

#include "reader/pdf_viewer_controller.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One page of the viewer's document, drawn from its page cache at the item's size in device
// pixels, so the page is sharp on a high-density screen. While the image of the exact size is
// being rendered, any image of the page that the cache still holds stands in, scaled.
class PdfPageItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PdfViewerController *viewer READ viewer WRITE setViewer NOTIFY viewerChanged)
    // 1-based.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // An image of the page's exact size is on screen.
    Q_PROPERTY(bool sharp READ isSharp NOTIFY sharpChanged)

public:
    explicit PdfPageItem(QQuickItem *parent = nullptr);

    [[nodiscard]] PdfViewerController *viewer() const { return m_viewer; }
    void setViewer(PdfViewerController *viewer);
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page);
    [[nodiscard]] bool isSharp() const { return m_sharp; }

signals:
    void viewerChanged();
    void pageChanged();
    void sharpChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void refresh();
    [[nodiscard]] QSize wantedPixelSize() const;

    QPointer<PdfViewerController> m_viewer;
    int m_page = 0;
    QImage m_image;
    bool m_imageDirty = false;
    bool m_sharp = false;
};
