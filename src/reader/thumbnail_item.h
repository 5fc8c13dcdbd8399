#pragma once

#include "reader/thumbnail_cache.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The thumbnail of one page, drawn from the thumbnail cache at the item's size in device
// pixels. It asks for its page only while it is visible, and lets go of the request when it
// goes (a cell scrolled away); until the image is there it draws nothing, and the cell shows
// its placeholder.
class ThumbnailItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        ThumbnailCache *thumbnails READ thumbnails WRITE setThumbnails NOTIFY thumbnailsChanged)
    // 1-based.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // Some image of the page is drawn.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)

public:
    explicit ThumbnailItem(QQuickItem *parent = nullptr);
    ~ThumbnailItem() override;

    [[nodiscard]] ThumbnailCache *thumbnails() const { return m_thumbnails; }
    void setThumbnails(ThumbnailCache *thumbnails);
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page);
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }

signals:
    void thumbnailsChanged();
    void pageChanged();
    void hasImageChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void refresh();
    void letGo();
    [[nodiscard]] QSize wantedPixelSize() const;

    QPointer<ThumbnailCache> m_thumbnails;
    int m_page = 0;
    QImage m_image;
    bool m_imageDirty = false;
};
