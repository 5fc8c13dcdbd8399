#pragma once

#include "reader/page_tint.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// Rendered pages of one PDF, made on a worker thread with a document of its own and kept in a
// small cache of bounded size: a page turn shows an image that is already there.
//
// The viewer tells the cache which page is on screen and at which pixel size (its size on the
// screen times the device pixel ratio); the cache renders that page first, then the pages the
// member is likely to turn to next, and drops the pages used least recently once it holds more
// than kMaxPages pages or kMaxBytes bytes. The newest image of the page on screen is never
// dropped.
class PageCache : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPages = 8;
    static constexpr qint64 kMaxBytes = 96LL * 1024 * 1024;
    // Pages rendered ahead after the one on screen, reading forwards: the next, the one after
    // next, the previous. Reading backwards, the same steps the other way.
    static constexpr int kAhead[] = {1, 2, -1};

    explicit PageCache(QObject *parent = nullptr);
    ~PageCache() override;

    // The PDF to render; drops every image of the previous one.
    void setDocument(const QString &pdfPath, int pageCount);
    [[nodiscard]] int pageCount() const { return m_pageCount; }

    // The colouring of every page from now on. The images of the previous one are dropped and
    // renders of it still on their way are thrown away: no page shows in the wrong colours.
    void setTint(PageTint tint);
    [[nodiscard]] PageTint tint() const { return m_tint; }

    // The page on screen (0-based) and the pixel size of each page to render: `sizeOf(page)`.
    // `forward`: the member reads towards the end of the book, so the pages after come first.
    void setFocus(int page, const std::function<QSize(int)> &sizeOf, bool forward = true);
    // Asks for one page at one size (no effect when it is cached or on its way).
    void request(int page, QSize size);

    // Renders a page for another cache (thumbnails) when nothing of the page on screen waits:
    // the image is handed over by lowPriorityReady() and not kept here. Asking again for a page
    // still waiting does nothing; setDocument() drops what waits.
    void requestLowPriority(int page, QSize size);
    // The page is no longer wanted at low priority (its cell left the screen).
    void dropLowPriority(int page);

    // The image of the page at exactly this size in the current colouring, if cached (and then
    // counted as just used).
    [[nodiscard]] QImage image(int page, QSize size);
    // Any cached image of the page in the current colouring, to stand in while the right size is
    // rendered.
    [[nodiscard]] QImage anyImage(int page) const;

    [[nodiscard]] int cachedPages() const { return int(m_entries.size()); }
    [[nodiscard]] qint64 cachedBytes() const { return m_bytes; }

signals:
    void pageReady(int page, QSize size);
    void lowPriorityReady(int page, QSize size, const QImage &image);

private:
    struct Entry {
        int page;
        QSize size;
        PageTint tint;
        QImage image;
        quint64 used;
    };
    class Worker;

    void store(int page, QSize size, QImage image, quint64 generation);
    void handOver(int page, QSize size, const QImage &image, quint64 generation);
    void evict();
    [[nodiscard]] quint64 key(int page, QSize size) const;

    std::unique_ptr<Worker> m_worker;
    QHash<quint64, Entry> m_entries;
    qint64 m_bytes = 0;
    quint64 m_useCounter = 0;
    quint64 m_generation = 0;
    int m_pageCount = 0;
    int m_focus = -1;
    PageTint m_tint = PageTint::Day;
};
