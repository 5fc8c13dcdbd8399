/*
 * Turns a cover id or an image address into a local URL and a status for QML, over the shared
 * cover cache. follow() first drops any earlier interest. It then shows a file already on disk, or
 * Error for an id the cache refused, or Loading while it calls want() and waits for settled.
 * release() keeps each want() matched by one unwant().
 */
#include "shared/cover_source.h"

#include "shared/cover_cache.h"
#include "shared/shared_utils.h"

CoverSource::CoverSource(QObject *parent)
    : QObject(parent) {}

CoverSource::~CoverSource() {
    // Without this, the cache's interest count for the id would stay raised and its queue entry
    // would never be dropped.
    release();
}

void CoverSource::setSampulId(const QString &id) {
    if (id == m_sampulId)
        return;
    m_sampulId = id;
    emit sampulIdChanged();
    follow(id);
}

void CoverSource::setAddress(const QUrl &address) {
    if (address == m_address)
        return;
    m_address = address;
    emit addressChanged();
    const QString id = Utils::publicAssetId(address);
    // Public asset addresses go through the cache. Any other address is shown as given, with
    // status Null when empty.
    if (!id.isEmpty()) {
        follow(id);
        return;
    }
    release();
    show(address, address.isEmpty() ? Null : Ready);
}

void CoverSource::follow(const QString &id) {
    release();
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        show({}, Null);
        return;
    }
    CoverCache *cache = CoverCache::instance();
    if (const QUrl cached = cache->cachedUrl(trimmed); !cached.isEmpty()) {
        show(cached, Ready);
        return;
    }
    if (cache->hasFailed(trimmed)) {
        show({}, Error);
        return;
    }
    show({}, Loading);
    m_cache = cache;
    m_wanted = trimmed;
    // Connected before want(), because the cache may emit settled during that call.
    m_settledConnection =
        connect(cache, &CoverCache::settled, this,
                [this](const QString &settledId, bool ok) { onSettled(settledId, ok); });
    // May settle at once (a request that cannot even be sent).
    cache->want(trimmed);
}

void CoverSource::release() {
    disconnect(m_settledConnection);
    if (m_cache && !m_wanted.isEmpty())
        m_cache->unwant(m_wanted);
    m_cache.clear();
    m_wanted.clear();
}

void CoverSource::onSettled(const QString &id, bool ok) {
    // settled comes for every id the cache fetches, so other ids are ignored.
    if (id != m_wanted || !m_cache)
        return;
    // Even on success the file is looked up again; if it is missing, the status becomes Error.
    const QUrl url = ok ? m_cache->cachedUrl(id) : QUrl();
    release();
    show(url, url.isEmpty() ? Error : Ready);
}

void CoverSource::show(const QUrl &url, Status status) {
    // Both fields are set before any signal, so a handler sees them agree; only changed ones are
    // signalled.
    const bool urlChanges = url != m_url;
    const bool statusChanges = status != m_status;
    m_url = url;
    m_status = status;
    if (urlChanges)
        emit urlChanged();
    if (statusChanges)
        emit statusChanged();
}
