#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class PageCache;

// Small images of the pages of one PDF, for a grid of them. They are rendered by the page
// cache's worker when it has no page of the reading view to render, and kept here, apart from
// the few large pages of the view, so that scrolling the grid back shows them without a render.
// Only the pages asked for are rendered; the least recently used go once the cache holds more
// than kMaxImages images or kMaxBytes bytes.
class ThumbnailCache : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The viewer keeps the thumbnails of its book")

public:
    static constexpr int kMaxImages = 300;
    static constexpr qint64 kMaxBytes = 24LL * 1024 * 1024;

    explicit ThumbnailCache(PageCache *pages, QObject *parent = nullptr);

    // Asks for the image of a page (0-based) at a pixel size; ready() tells when it is there.
    // Nothing is rendered when the cache holds it at that size or it is on its way.
    void request(int page, QSize size);
    // The page's cell left the screen: a render not yet started is dropped.
    void release(int page);
    // The image of the page at exactly this size (counted as just used); null when not cached.
    [[nodiscard]] QImage image(int page, QSize size);
    // Whatever image of the page is cached, to stand in while the right size comes.
    [[nodiscard]] QImage anyImage(int page) const;
    // Another book: every image goes.
    void clear();

    [[nodiscard]] int cachedImages() const { return int(m_entries.size()); }
    [[nodiscard]] qint64 cachedBytes() const { return m_bytes; }

signals:
    void ready(int page);
    // Every image went (another book).
    void cleared();

private:
    struct Entry {
        QImage image;
        quint64 used = 0;
    };
    void store(int page, QSize size, const QImage &image);
    void evict();

    PageCache *m_pages;
    // One image per page: a new size replaces the old one.
    QHash<int, Entry> m_entries;
    QHash<int, QSize> m_waiting;
    qint64 m_bytes = 0;
    quint64 m_useCounter = 0;
};
