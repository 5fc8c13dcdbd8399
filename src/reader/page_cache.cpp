/*
 * Renders the pages of the open PDF on one low-priority thread and keeps the results in a hash
 * keyed by tint, page and pixel size. The owner's calls push work into the worker's two queues
 * under its mutex. The worker takes urgent pages before low-priority ones, renders outside the
 * lock and posts each image back to the owner's thread. There, store() or handOver() drops it if
 * the generation has moved on. setDocument() and setTint() bump that generation and empty the
 * cache, so renders made for the old state are thrown away when they arrive.
 */
#include "reader/page_cache.h"

#include "reader/pdf_engine.h"
#include "reader/reader_log.h"

#include <QMutex>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {
// How far from the page on screen a page still waiting to be rendered stays wanted.
constexpr int kNear = 3;
} // namespace

// One thread that renders the queued pages, most urgent first.
class PageCache::Worker : public QThread {
public:
    explicit Worker(PageCache *owner)
        : m_owner(owner) {}

    // Sets the stop flag under the mutex so that run() sees it when it wakes, then waits for run()
    // to return; a render already under way is finished before the loop checks the flag.
    ~Worker() override {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_wake.wakeAll();
        }
        wait();
    }

    // Both queues are emptied because their pages belong to the old book; the new generation lets
    // store() and handOver() reject renders of the old book still on their way.
    void setDocument(const QString &path, quint64 generation) {
        QMutexLocker lock(&m_mutex);
        m_path = path;
        m_generation = generation;
        m_queue.clear();
        m_lowQueue.clear();
        m_wake.wakeAll();
    }
    // Only the urgent queue is emptied: low-priority pages still waiting stay, and they come out
    // in the new tint because run() reads m_tint when it takes each item.
    void setTint(PageTint tint, quint64 generation) {
        QMutexLocker lock(&m_mutex);
        m_tint = tint;
        m_generation = generation;
        m_queue.clear();
        m_wake.wakeAll();
    }

    // Replaces what waits to be rendered; the first item is the most urgent. Pages asked for
    // one by one that are still near `focus`, at the size `sizeOf` gives now, stay queued after
    // them: in a scrolled view they are on screen beside it. Those further away were scrolled
    // past.
    void replaceQueue(std::deque<std::pair<int, QSize>> queue, int focus,
                      const std::function<QSize(int)> &sizeOf) {
        QMutexLocker lock(&m_mutex);
        // With focus 10, an old item for page 14 is dropped (distance 4 > kNear), while page 12 at
        // its current size is kept after the new items unless it is already among them.
        for (const auto &item : m_queue) {
            if (std::abs(item.first - focus) > kNear || sizeOf(item.first) != item.second)
                continue;
            if (std::find(queue.begin(), queue.end(), item) == queue.end())
                queue.push_back(item);
        }
        m_queue = std::move(queue);
        m_wake.wakeAll();
    }
    // A page at the same size already waiting is not added twice; the same page at another size is
    // added as a render of its own.
    void enqueue(int page, QSize size) {
        QMutexLocker lock(&m_mutex);
        for (const auto &item : m_queue)
            if (item.first == page && item.second == size)
                return;
        m_queue.emplace_back(page, size);
        m_wake.wakeAll();
    }
    // Unlike enqueue(), a page already waiting keeps its place and only takes the newest size, so
    // a cell resized before its turn is rendered once.
    void enqueueLow(int page, QSize size) {
        QMutexLocker lock(&m_mutex);
        for (auto &item : m_lowQueue)
            if (item.first == page) {
                item.second = size;
                return;
            }
        m_lowQueue.emplace_back(page, size);
        m_wake.wakeAll();
    }
    void dropLow(int page) {
        QMutexLocker lock(&m_mutex);
        std::erase_if(m_lowQueue, [page](const auto &item) { return item.first == page; });
    }
    // The page being rendered right now counts as queued, so request() does not ask for it again
    // while its image is on the way; low-priority renders leave m_busyPage at -1 and do not count.
    [[nodiscard]] bool isQueued(int page, QSize size) {
        QMutexLocker lock(&m_mutex);
        if (m_busyPage == page && m_busySize == size)
            return true;
        for (const auto &item : m_queue)
            if (item.first == page && item.second == size)
                return true;
        return false;
    }

protected:
    // Takes one item under the lock, together with a snapshot of path, generation and tint, then
    // renders with the lock released so that calls from the owner's thread never wait for a
    // render.
    void run() override {
        PdfEngine::Document document;
        QString openPath;
        for (;;) {
            int page = 0;
            QSize size;
            QString path;
            quint64 generation = 0;
            PageTint tint = PageTint::Day;
            bool low = false;
            {
                QMutexLocker lock(&m_mutex);
                // Cleared before sleeping, so isQueued() stops reporting the previous page once
                // its image has been posted.
                m_busyPage = -1;
                while (!m_stopping && m_queue.empty() && m_lowQueue.empty())
                    m_wake.wait(&m_mutex);
                if (m_stopping)
                    return;
                // The page on screen and the pages next to it come before any thumbnail.
                low = m_queue.empty();
                auto &queue = low ? m_lowQueue : m_queue;
                std::tie(page, size) = queue.front();
                queue.pop_front();
                path = m_path;
                generation = m_generation;
                tint = m_tint;
                m_busyPage = low ? -1 : page;
                m_busySize = size;
            }
            // The document is opened on this thread and kept for as long as the path stays the
            // same; a new path opens it again.
            if (!document || openPath != path) {
                document.reset();
                document = PdfEngine::open(path);
                openPath = path;
                if (document->status() != QPdfDocument::Status::Ready)
                    qCInfo(lcReader) << "Pages: the book cannot be opened for rendering";
            }
            // A book that cannot be opened, or a page outside it, is skipped without a result, so
            // no pageReady follows for that request.
            if (document->status() != QPdfDocument::Status::Ready || page < 0 ||
                page >= document->pageCount())
                continue;
            QPdfDocumentRenderOptions options;
            options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations |
                                   QPdfDocumentRenderOptions::RenderFlag::OptimizedForLcd);
            QImage rendered;
            {
                const PdfEngine::Use use;
                rendered = document->render(page, size, options);
            }
            // Tinting also runs on this thread, so the owner receives the final colours; a null
            // image is dropped.
            QImage image = PageTinting::tinted(std::move(rendered), tint);
            if (image.isNull())
                continue;
            // Queued onto the owner's thread, where m_entries lives; the generation captured when
            // the item was taken lets the receiver discard an image of a book or tint replaced in
            // the meantime.
            QMetaObject::invokeMethod(
                m_owner,
                [owner = m_owner, page, size, image = std::move(image), generation, low]() mutable {
                    if (low)
                        owner->handOver(page, size, image, generation);
                    else
                        owner->store(page, size, std::move(image), generation);
                },
                Qt::QueuedConnection);
        }
    }

private:
    PageCache *m_owner;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<std::pair<int, QSize>> m_queue;
    std::deque<std::pair<int, QSize>> m_lowQueue;
    QString m_path;
    quint64 m_generation = 0;
    PageTint m_tint = PageTint::Day;
    bool m_stopping = false;
    int m_busyPage = -1;
    QSize m_busySize;
};

PageCache::PageCache(QObject *parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>(this)) {
    // At low priority, rendering ahead does not compete with the thread that draws the screen.
    m_worker->start(QThread::LowPriority);
}

PageCache::~PageCache() {
    m_worker.reset(); // stops and joins the thread before the cache goes
}

// Puts the tint in the top bits, the page in 22 bits from bit 40, and the width and height in 20
// bits each; page 5 at 1200x1800 gives (5 << 40) ^ (1200 << 20) ^ 1800 before the tint bits, so
// another size or tint is a separate entry.
quint64 PageCache::key(int page, QSize size) const {
    return (quint64(m_tint) << 62) ^ (quint64(quint32(page) & 0x3FFFFF) << 40) ^
           (quint64(quint32(size.width()) & 0xFFFFF) << 20) ^
           quint64(quint32(size.height()) & 0xFFFFF);
}

void PageCache::setDocument(const QString &pdfPath, int pageCount) {
    ++m_generation;
    m_entries.clear();
    m_bytes = 0;
    // With no focus, evict() protects no page until setFocus() names one.
    m_focus = -1;
    m_pageCount = pageCount;
    m_worker->setDocument(pdfPath, m_generation);
}

void PageCache::setTint(PageTint tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    ++m_generation;
    m_entries.clear();
    m_bytes = 0;
    m_worker->setTint(tint, m_generation);
}

// Page 10 read forwards queues 10, 11, 12, 9, and read backwards 10, 9, 8, 11; pages outside the
// book, pages with an empty size and pages cached at that size are left out.
void PageCache::setFocus(int page, const std::function<QSize(int)> &sizeOf, bool forward) {
    m_focus = page;
    std::deque<std::pair<int, QSize>> queue;
    const auto want = [&](int p) {
        if (p < 0 || p >= m_pageCount)
            return;
        const QSize size = sizeOf(p);
        if (size.isEmpty() || m_entries.contains(key(p, size)))
            return;
        queue.emplace_back(p, size);
    };
    want(page);
    for (int step : kAhead)
        want(page + (forward ? step : -step));
    m_worker->replaceQueue(std::move(queue), page, sizeOf);
}

void PageCache::request(int page, QSize size) {
    if (page < 0 || page >= m_pageCount || size.isEmpty() || m_entries.contains(key(page, size)))
        return;
    if (!m_worker->isQueued(page, size))
        m_worker->enqueue(page, size);
}

void PageCache::requestLowPriority(int page, QSize size) {
    if (page < 0 || page >= m_pageCount || size.isEmpty())
        return;
    // Not checked against m_entries: the image is handed over and not cached, so a cached copy
    // does not make the render unneeded.
    m_worker->enqueueLow(page, size);
}

void PageCache::dropLowPriority(int page) {
    m_worker->dropLow(page);
}

void PageCache::handOver(int page, QSize size, const QImage &image, quint64 generation) {
    // Images for another cache are passed on and never stored, so they take no room within the
    // bounds evict() keeps.
    if (generation == m_generation)
        emit lowPriorityReady(page, size, image);
}

QImage PageCache::image(int page, QSize size) {
    auto it = m_entries.find(key(page, size));
    if (it == m_entries.end())
        return {};
    // Raising the use count makes evict() treat this entry as the most recently used.
    it->used = ++m_useCounter;
    return it->image;
}

QImage PageCache::anyImage(int page) const {
    const Entry *best = nullptr;
    for (const Entry &e : m_entries)
        if (e.page == page && e.tint == m_tint && (!best || e.used > best->used))
            best = &e;
    return best ? best->image : QImage();
}

void PageCache::store(int page, QSize size, QImage image, quint64 generation) {
    if (generation != m_generation)
        return; // rendered from a document that has been replaced since
    const quint64 k = key(page, size);
    // Replacing an entry at the same key first takes back the old image's bytes, so m_bytes stays
    // the sum of the images held.
    if (auto it = m_entries.find(k); it != m_entries.end())
        m_bytes -= it->image.sizeInBytes();
    m_bytes += image.sizeInBytes();
    m_entries.insert(k, Entry{page, size, m_tint, std::move(image), ++m_useCounter});
    evict();
    // The new entry has the highest use count, so evict() removes it only after every other entry
    // except the focus page's newest; in that case pageReady is not sent.
    if (m_entries.contains(k))
        emit pageReady(page, size);
}

void PageCache::evict() {
    // With nine entries and kMaxPages at 8, the entry with the smallest used value goes, unless it
    // is the newest image of m_focus; the loop repeats until both bounds hold.
    while (m_entries.size() > kMaxPages || m_bytes > kMaxBytes) {
        // The newest image of the page on screen stays; older sizes of it (the window was
        // resized) go like any other page.
        quint64 kept = 0;
        for (const Entry &e : std::as_const(m_entries))
            if (e.page == m_focus)
                kept = std::max(kept, e.used);
        auto victim = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->page == m_focus && it->used == kept)
                continue;
            if (victim == m_entries.end() || it->used < victim->used)
                victim = it;
        }
        if (victim == m_entries.end())
            return; // only the page on screen is left
        m_bytes -= victim->image.sizeInBytes();
        m_entries.erase(victim);
    }
}
