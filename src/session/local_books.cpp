/*
 * Keeps the member's book rows from the local database in memory and writes the service's
 * collection into them. setMemberId drops the cached rows. reload refills them through
 * getBukuSQLite and emits changed. synchronize merges a page of entries in one transaction,
 * reloads, and returns the covers still to fetch, which downloadCovers then fetches one after
 * another. forgetMember and removeBook delete starred pages before book rows, each inside a
 * transaction. Reads and writes go under the member id set last, so setMemberId comes before
 * reload or synchronize.
 */
#include "session/local_books.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "reader/book_files.h"
#include "shared/download_watch.h"
#include "sql/books/buku_sqlite.h"
#include "sql/sql_helper.h"
#include "sql/sql_log.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;
using api::koleksi::Payload;

LocalBooks::LocalBooks(QObject *parent)
    : QObject(parent) {}

void LocalBooks::setMemberId(const QString &memberId) {
    // The same id keeps the cached rows. A different one resets them to none, so rows() shows
    // nothing until the next reload.
    if (memberId == m_memberId)
        return;
    m_memberId = memberId;
    m_rows.reset();
}

DbResult<void> LocalBooks::reload() {
    auto rows = getBukuSQLite(m_memberId);
    // On a failed read m_rows keeps its earlier value and changed is not emitted.
    if (!rows) {
        qCWarning(lcDb) << "The member's books cannot be read:" << rows.error();
        return rows.failure();
    }
    m_rows = std::move(rows).value();
    emit changed();
    return {};
}

void LocalBooks::rowWritten() {
    // A failed read keeps the rows shown; the next write or synchronisation tries again.
    (void)reload();
}

DbResult<QList<LocalBooks::CoverJob>> LocalBooks::synchronize(const QList<Payload> &entries,
                                                              const QString &coverFolder,
                                                              const QDateTime &now) {
    // Reads the database rather than m_rows, which may never have been read or may be out of date.
    auto existing = getBukuSQLite(m_memberId);
    if (!existing)
        return existing.failure();
    // known holds every id with a row. withCover holds only ids whose stored cover path names a
    // file that exists, so a path written without a finished download counts as missing.
    QSet<QString> known;
    QSet<QString> withCover;
    for (const ModelBukuSql &row : existing.value()) {
        known.insert(row.idBuku);
        if (row.assetSampulPath && QFile::exists(*row.assetSampulPath))
            withCover.insert(row.idBuku);
    }

    // Filled inside the transaction; if the transaction fails, the failure is returned and these
    // jobs are dropped.
    QList<CoverJob> jobs;
    auto written = sqlHelper().transaction([&]() -> DbResult<void> {
        for (const Payload &entry : entries) {
            // The copy's id only fetches the copy: the row, the file and the stars are the
            // book's, whichever screen reads it. An entry that names no book is kept under its
            // copy, as before.
            const QString copyId =
                entry.bukuAnggota ? entry.bukuAnggota->id.value_or(QString()) : QString();
            const QString bookId = entry.bukuId.value_or(QString());
            // For example, an entry with book id "b7" and copy id "c3" is stored under "b7", while
            // one without a book id is stored under "c3".
            const QString id = bookId.isEmpty() ? copyId : bookId;
            // An entry without copy details is skipped, because the row's title, author and pages
            // come from them.
            if (id.isEmpty() || !entry.bukuAnggota)
                continue;
            // A row kept earlier under the copy id is moved to the book id, and known follows it,
            // so the update branch below finds it.
            if (!copyId.isEmpty() && copyId != id && known.contains(copyId)) {
                if (auto moved = moveBukuSQLite(copyId, id, m_memberId); !moved)
                    return moved;
                known.remove(copyId);
                known.insert(id);
            }
            // A missing or invalid end of access becomes now plus kDefaultAccessSeconds (604800 s,
            // seven days).
            const SqlDateTime expired(entry.waktuHabis && entry.waktuHabis->isValid()
                                          ? *entry.waktuHabis
                                          : now.addSecs(kDefaultAccessSeconds));
            const QString tipe = entry.tipe.value_or(QString());
            const api::koleksi::BukuAnggota &copy = *entry.bukuAnggota;
            // An id that cannot name a file in the cache folder gets its row but no cover.
            const QString cover = BookFiles::coverPath(coverFolder, id);
            const QString asset = copy.assetSampulId.value_or(QString());
            // A known row changes only its end of access, its type and perhaps its cover path; its
            // reading progress is left as it is.
            if (known.contains(id)) {
                QVariantMap values{{BukuColumn::expired, expired.toText()},
                                   {BukuColumn::tipe, tipe}};
                // A row the reader wrote first has no cover yet; the collection brings it.
                const bool fetchCover =
                    !withCover.contains(id) && !cover.isEmpty() && !asset.isEmpty();
                // The path is written before the file exists, so a download that fails is queued
                // again at the next synchronize, when QFile::exists misses it.
                if (fetchCover)
                    values.insert(BukuColumn::assetSampulPath, cover);
                auto updated = updateBukuSQLite(id, m_memberId, values);
                if (!updated)
                    return updated.failure();
                if (fetchCover) {
                    jobs.append({asset, cover});
                    // Marking the id stops a second entry for the same book in this page from
                    // queueing the cover twice.
                    withCover.insert(id);
                }
                continue;
            }
            // A new row starts unread at page 1. Missing page counts become 1, and a missing title
            // or author becomes "-".
            ModelBukuSql row;
            row.idBuku = id;
            row.idUser = m_memberId;
            row.lastPageSeen = 1;
            row.totalPages = copy.jumlahHalaman.value_or(1);
            row.expired = expired;
            row.status = ReadingStatus::belumDibaca;
            if (!cover.isEmpty())
                row.assetSampulPath = cover;
            row.judul = copy.judul.value_or(u"-"_s);
            row.penulis = copy.penulis.value_or(u"-"_s);
            row.tipe = tipe;
            auto inserted = insertBukuSQLite(row);
            if (!inserted)
                return inserted.failure();
            known.insert(id);
            // The cover path is stored even without an asset id, but a job is queued only when
            // both exist.
            if (!cover.isEmpty() && !asset.isEmpty()) {
                jobs.append({asset, cover});
                withCover.insert(id);
            }
        }
        return {};
    });
    if (!written)
        return written.failure();
    (void)reload();
    // A failed reload does not fail the synchronize, because the rows are already committed.
    return jobs;
}

// jobs and folder are taken by value, so the coroutine owns them across its suspensions.
QCoro::Task<> LocalBooks::downloadCovers(QList<CoverJob> jobs, QString folder) {
    // The folder is created only when there is at least one cover to fetch.
    if (!jobs.isEmpty())
        QDir().mkpath(folder);
    for (const CoverJob &job : jobs) {
        APIParam<NoRecord> param;
        param.path = APIPath::publicAsset(job.assetId);
        // A cover that does not come is no loss: the cards load covers from the service. One
        // that trickles or has no end is given up, so the covers after it still come.
        const DownloadWatch watch(CoverBounds::standard());
        param.onReceiveProgress = watch.progress();
        // A named task: g++ 12 may destroy a temporary of a co_await expression twice.
        QCoro::Task<APIResponse<NoRecord>> download =
            APIClient::instance()->download(std::move(param), job.path, watch.token());
        // Each download ends before the next starts. A failure is only logged, and the remaining
        // jobs go on.
        const auto response = co_await std::move(download);
        if (response.error.index() != 0)
            qCInfo(lcDb) << "A cover could not be downloaded, status"
                         << response.statusCode.value_or(0);
    }
}

DbResult<void> LocalBooks::forgetMember(const QString &memberId) {
    const SQLConstants &c = sqlHelper().constants;
    auto work = [&]() -> DbResult<void> {
        for (const QString &table : {c.tables.bukuHalamanBintang, c.tables.buku}) {
            auto removed = sqlHelper().remove(
                {.table = table, .where = u"id_user = ?"_s, .whereArgs = QVariantList{memberId}});
            if (!removed)
                return removed.failure();
        }
        return {};
    };
    auto done = sqlHelper().transaction(work);
    // Only when the forgotten member is the current one, the cache becomes an empty list rather
    // than none, so screens show no books.
    if (done && memberId == m_memberId) {
        m_rows = QList<ModelBukuSql>();
        emit changed();
    }
    return done;
}

// Neither reloads nor emits changed; removeEndedBooks calls rowWritten after its removals.
DbResult<void> LocalBooks::removeBook(const QString &idBuku) {
    const SQLConstants &c = sqlHelper().constants;
    return sqlHelper().transaction([&]() -> DbResult<void> {
        for (const QString &table : {c.tables.bukuHalamanBintang, c.tables.buku}) {
            auto removed = sqlHelper().remove({.table = table,
                                               .where = u"id_buku = ? AND id_user = ?"_s,
                                               .whereArgs = QVariantList{idBuku, m_memberId}});
            if (!removed)
                return removed.failure();
        }
        return {};
    });
}
