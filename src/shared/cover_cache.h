#pragma once

#include "api/cancel_token.h"
#include "shared/download_watch.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

Q_DECLARE_LOGGING_CATEGORY(lcCovers)

class APIClient;

// Book covers (public assets) kept on disk, one file per asset id, and handed to the screens as
// local files.
//
// Qt Quick's own loading of http images mixes up pictures when many delegates come and go at
// once (a grid being resized or scrolled shows one book with another's cover); pictures read from
// local files are always the right ones. So covers are fetched here, each once, and an Image only
// ever reads a finished file.
//
// - A file name is the SHA-256 of the id: no id, however strange, can name another path.
// - A cover on disk is used as it is, without a request, also offline.
// - Several asks for one id share one request; at most kMaxInFlight requests run at a time and
//   the rest wait in order. An id nobody waits for any more leaves the queue unsent.
// - The bytes go to a file beside the target, are checked to be a picture and only then take the
//   target's name, so a broken transfer or an error page never becomes a cover.
// - A request ends at the latest at its deadline, and once its bytes pass the size bound
//   (CoverBounds), so a peer that trickles or sends without end cannot hold a slot for ever.
// - An id the service refused (an HTTP error, a picture past the size bound) is not asked for
//   again in this run; a connection failure or a request past its deadline is, by the next
//   screen that wants it.
//
// Requests go without the member's token (public assets need none) through a client of its own,
// so a refused cover can never be taken for an ended sign-in.
class CoverCache : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxInFlight = 4;
    // Covers kept on disk; past it the least recently written ones go when the cache opens.
    static constexpr int kMaxFiles = 2000;

    // The application's cache: "<cache folder>/covers", unless another was installed.
    static CoverCache *instance();
    // Installs the cache the screens use from now on (tests); nullptr restores the application's.
    static void setInstance(CoverCache *cache);

    // `client` is the one to fetch with; without one the cache makes its own (without an
    // interceptor). Creates `folder` when missing and trims it to kMaxFiles.
    explicit CoverCache(QString folder, APIClient *client = nullptr, QObject *parent = nullptr);
    ~CoverCache() override;

    // The file a cover of `id` is kept in (whether or not it is there yet); empty for an empty id.
    [[nodiscard]] QString pathOf(const QString &id) const;
    // The file's URL when the cover is on disk, else an empty URL.
    [[nodiscard]] QUrl cachedUrl(const QString &id) const;
    // Whether the service refused `id` earlier in this run.
    [[nodiscard]] bool hasFailed(const QString &id) const { return m_failed.contains(id); }

    // Registers an interest in `id` and fetches it when needed; settled(id, ok) follows unless the
    // cover is already on disk or known to fail (check cachedUrl() and hasFailed() first).
    // Every want() is matched by one unwant().
    void want(const QString &id);
    void unwant(const QString &id);

    // Bounds of each request from now on (tests narrow them); CoverBounds::standard() unless set.
    void setBounds(DownloadBounds bounds) { m_bounds = bounds; }

    [[nodiscard]] int inFlight() const { return int(m_running.size()); }
    [[nodiscard]] int queued() const { return int(m_queue.size()); }
    [[nodiscard]] QString folder() const { return m_folder; }

signals:
    // The request for `id` has ended: ok when the cover is now on disk.
    void settled(const QString &id, bool ok);

private:
    void pump();
    QCoro::Task<> fetch(QString id);
    void trim();

    QString m_folder;
    QPointer<APIClient> m_client;
    CancelToken m_closing;
    DownloadBounds m_bounds = CoverBounds::standard();
    QHash<QString, int> m_interest;
    QList<QString> m_queue;
    QSet<QString> m_running;
    QSet<QString> m_failed;
};
