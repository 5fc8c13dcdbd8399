#include "reader/thumbnail_cache.h"

#include "reader/page_cache.h"

ThumbnailCache::ThumbnailCache(PageCache *pages, QObject *parent)
    : QObject(parent)
    , m_pages(pages) {
    connect(m_pages, &PageCache::lowPriorityReady, this, &ThumbnailCache::store);
}

void ThumbnailCache::request(int page, QSize size) {
    if (page < 0 || page >= m_pages->pageCount() || size.isEmpty())
        return;
    if (auto it = m_entries.constFind(page); it != m_entries.cend() && it->image.size() == size)
        return;
    if (m_waiting.value(page) == size)
        return;
    m_waiting.insert(page, size);
    m_pages->requestLowPriority(page, size);
}

void ThumbnailCache::release(int page) {
    if (m_waiting.remove(page))
        m_pages->dropLowPriority(page);
}

QImage ThumbnailCache::image(int page, QSize size) {
    auto it = m_entries.find(page);
    if (it == m_entries.end() || it->image.size() != size)
        return {};
    it->used = ++m_useCounter;
    return it->image;
}

QImage ThumbnailCache::anyImage(int page) const {
    return m_entries.value(page).image;
}

void ThumbnailCache::clear() {
    m_entries.clear();
    m_waiting.clear();
    m_bytes = 0;
    emit cleared();
}

void ThumbnailCache::store(int page, QSize size, const QImage &image) {
    // A render the cell no longer waits for (it left the screen while it was drawn) is kept
    // all the same: it cost the time already.
    if (m_waiting.value(page) == size)
        m_waiting.remove(page);
    if (auto it = m_entries.find(page); it != m_entries.end())
        m_bytes -= it->image.sizeInBytes();
    m_bytes += image.sizeInBytes();
    m_entries.insert(page, Entry{image, ++m_useCounter});
    evict();
    emit ready(page);
}

void ThumbnailCache::evict() {
    // The newest image stays even alone over the limit: its cell would ask for it again.
    while (m_entries.size() > 1 && (m_entries.size() > kMaxImages || m_bytes > kMaxBytes)) {
        auto victim = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->used < victim->used)
                victim = it;
        m_bytes -= victim->image.sizeInBytes();
        m_entries.erase(victim);
    }
}
