#include "shared/cover_cache.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "reader/book_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCovers, "toravi.covers")

using namespace Qt::StringLiterals;

namespace {

const QString kSuffix = u".cover"_s;
const QString kPartSuffix = u".part"_s;

// A finished download that is not a picture (an error page served as 200, cut bytes) is no
// cover; only the header is read, the decoding is the Image's.
bool isPicture(const QString &path) {
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid() && !reader.size().isEmpty();
}

} // namespace

namespace {
QPointer<CoverCache> g_installed;
} // namespace

CoverCache *CoverCache::instance() {
    if (g_installed)
        return g_installed;
    static auto *cache = new CoverCache(BookFiles::cacheFolder() + u"/covers"_s, nullptr,
                                        QCoreApplication::instance());
    return cache;
}

void CoverCache::setInstance(CoverCache *cache) {
    g_installed = cache;
}

CoverCache::CoverCache(QString folder, APIClient *client, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_client(client ? client : new APIClient(this)) {
    QDir().mkpath(m_folder);
    trim();
}

CoverCache::~CoverCache() {
    // Requests still running end now; their coroutines see the cancellation and touch nothing.
    m_queue.clear();
    m_closing.cancel();
}

QString CoverCache::pathOf(const QString &id) const {
    if (id.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256);
    return m_folder + u'/' + QString::fromLatin1(digest.toHex()) + kSuffix;
}

QUrl CoverCache::cachedUrl(const QString &id) const {
    const QString path = pathOf(id);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0 ? QUrl::fromLocalFile(path) : QUrl();
}

void CoverCache::want(const QString &id) {
    if (id.isEmpty())
        return;
    ++m_interest[id];
    if (m_running.contains(id) || m_queue.contains(id) || m_failed.contains(id) ||
        !cachedUrl(id).isEmpty())
        return;
    m_queue.append(id);
    pump();
}

void CoverCache::unwant(const QString &id) {
    const auto it = m_interest.find(id);
    if (it == m_interest.end())
        return;
    if (--it.value() > 0)
        return;
    m_interest.erase(it);
    // A cover scrolled past before its turn is not fetched; one on the wire is finished, so that
    // the bytes already spent are kept.
    m_queue.removeOne(id);
}

void CoverCache::pump() {
    while (m_running.size() < kMaxInFlight && !m_queue.isEmpty() && !m_closing.isCancelled()) {
        const QString id = m_queue.takeFirst();
        m_running.insert(id);
        fetch(id);
    }
}

QCoro::Task<> CoverCache::fetch(QString id) {
    QPointer<CoverCache> self(this);
    const QString target = pathOf(id);
    const QString part = target + kPartSuffix;
    APIParam<NoRecord> param;
    param.path = APIPath::publicAsset(id);
    bool ok = false;
    bool refused = false;
    if (m_client) {
        // A slow peer must not keep a slot for ever, nor fill the disk.
        const DownloadWatch watch(m_bounds, m_closing);
        param.onReceiveProgress = watch.progress();
        // A named task: g++ 12 may destroy a temporary of a co_await expression twice.
        QCoro::Task<APIResponse<NoRecord>> download =
            m_client->download(std::move(param), part, watch.token());
        const APIResponse<NoRecord> response = co_await std::move(download);
        if (!self || m_closing.isCancelled()) {
            QFile::remove(part);
            co_return;
        }
        if (response.error.index() == 0 && isPicture(part)) {
            QFile::remove(target);
            ok = QFile::rename(part, target);
            if (!ok)
                qCWarning(lcCovers) << "A cover cannot be stored in" << m_folder;
        } else if (watch.stop() == DownloadWatch::Stop::TooSlow) {
            // Maybe only the connection is slow today: the next screen that wants it asks again.
            qCInfo(lcCovers) << "A cover took too long and was given up";
        } else {
            // An answer of the service (an error status, bytes that are no picture, a picture
            // past the size bound) stands for this run; a missing connection may come back.
            refused =
                response.statusCode.has_value() || watch.stop() == DownloadWatch::Stop::TooLarge;
            qCInfo(lcCovers) << "A cover could not be loaded, status"
                             << response.statusCode.value_or(0);
        }
        QFile::remove(part);
    }
    m_running.remove(id);
    if (refused)
        m_failed.insert(id);
    emit settled(id, ok);
    if (self)
        pump();
}

void CoverCache::trim() {
    QDir dir(m_folder);
    // Parts left by a run that ended mid-transfer.
    for (const QString &name : dir.entryList({u"*"_s + kPartSuffix}, QDir::Files))
        dir.remove(name);
    QFileInfoList files = dir.entryInfoList({u"*"_s + kSuffix}, QDir::Files, QDir::Time);
    // Newest first: the ones past the limit are the oldest.
    for (qsizetype i = kMaxFiles; i < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
}
