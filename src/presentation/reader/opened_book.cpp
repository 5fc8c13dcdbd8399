/*
 * Holds the book a reader opens, with its files and its local row. take() keeps the fetched record
 * and derives the PDF path from the cache folder and id. It then reads the member's row and, for a
 * whole book, moves a file stored under an older name into place and writes the row. downloadPdf()
 * or localPdf() then yields a checked path and keeps the loaded document for takeDocument(). The
 * private setters keep the QML properties and emptyText in step, page saves go straight to the
 * row, and updateTimeLeft() recomputes the end of access from the row on each tick.
 */
#include "presentation/reader/opened_book.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "reader/book_files.h"
#include "reader/reader_log.h"
#include "shared/time_left.h"
#include "shell/guarded.h"
#include "sql/books/buku_sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

const QString OpenedBook::kTextNotFound =
    u"Buku tidak ditemukan, mohon hubungi pihak perpustakaan"_s;
const QString OpenedBook::kTextLoading = u"Buku sedang dimuat"_s;
const QString OpenedBook::kTextFailed = u"Terjadi kesalahan"_s;
const QString OpenedBook::kTextConnection = u"Terjadi kesalahan koneksi"_s;
const QString OpenedBook::kTextNotAPdf = u"Berkas buku rusak dan tidak dapat dibuka"_s;
const QString OpenedBook::kTextTooLarge =
    u"Berkas buku terlalu besar untuk diunduh, mohon hubungi pihak perpustakaan"_s;
const QString OpenedBook::kTextTooSlow =
    u"Unduhan buku terlalu lama, periksa koneksi lalu coba lagi"_s;
const QString OpenedBook::kTextOnlySample =
    u"Hanya contoh buku yang dapat diunduh, masa akses buku ini mungkin sudah berakhir"_s;

namespace {

// Checks a PDF off the UI thread: a 500-page book takes a moment to open. The document it
// loaded comes back to `owner`'s thread for the viewer. The future is a named object: g++ 12
// may destroy a temporary of a co_await expression twice.
QCoro::Task<BookFiles::PdfCheck> checkPdfAsync(QString path, QThread *owner) {
    QFuture<BookFiles::PdfCheck> check = QtConcurrent::run(&BookFiles::checkPdf, path, owner);
    const BookFiles::PdfCheck result = co_await check;
    co_return result;
}

void removeBookFile(const QString &path) {
    // The text cache kept beside the PDF goes with it, so nothing of the old file stays paired
    // with a new one.
    QFile::remove(path);
    QFile::remove(BookFiles::textCachePath(path));
}

} // namespace

OpenedBook::OpenedBook(ReaderClock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock) {}

OpenedBook::~OpenedBook() {
    // A download nobody waits for any more would only fill the disk and the line.
    cancelDownload();
}

void OpenedBook::cancelDownload() {
    // Only downloadPdf stores a token; before the first download there is nothing to stop.
    if (m_downloadCancel)
        m_downloadCancel->cancel();
}

void OpenedBook::setSample(bool sample) {
    m_isSample = sample;
    // Told even when unchanged: the opening announces what the route is.
    emit isSampleChanged();
}

void OpenedBook::setNotFoundText(const QString &text) {
    if (text == m_notFoundText)
        return;
    m_notFoundText = text;
    emit emptyTextChanged();
}

QString OpenedBook::id() const {
    return m_book ? m_book->id.value_or(QString()) : QString();
}

OpenedBook::Taken OpenedBook::take(ReaderBook record) {
    // The record is kept and announced before any check, so the title shows even when the file
    // name or the database fails below.
    m_book = std::move(record);
    emit bookChanged();
    const QString bookId = id();
    m_bookPath = BookFiles::pdfPath(m_cacheFolder, bookId, m_isSample);
    if (m_bookPath.isEmpty()) {
        // An id that would name a file outside the cache folder (or none at all).
        qCWarning(lcReader) << "Refusing a book whose id cannot name a file";
        return Taken::WithoutFile;
    }
    // A failed query stops the opening, but a missing row is not a failure: writeRow inserts one
    // then.
    const auto row = getOneBukuSQLite(bookId, m_memberId);
    if (!row) {
        qCWarning(lcReader) << "Opening stopped:" << row.error();
        return Taken::DatabaseFailed;
    }
    m_row = row.value();
    // The first computation runs with m_accessKnown false, so an access already ended at opening
    // sets accessEnded without emitting accessRanOut; only later ticks can raise it.
    m_accessKnown = false;
    updateTimeLeft();
    m_accessKnown = true;
    // A sample neither moves an old file nor writes the row; its row is only read.
    if (!m_isSample)
        adoptStoredFile();
    if (!m_isSample && !writeRow(bookId))
        return Taken::DatabaseFailed;
    return Taken::Kept;
}

bool OpenedBook::writeRow(const QString &bookId) {
    const QString fullPath = BookFiles::pdfPath(m_cacheFolder, bookId, false);
    // An existing row only gets the whole book's path; its pages, status and expiry stay as they
    // were.
    if (m_row) {
        const auto updated =
            updateBukuSQLite(bookId, m_memberId, {{BukuColumn::assetBukuPath, fullPath}});
        if (!updated)
            qCWarning(lcReader) << "Opening stopped:" << updated.error();
        return updated.ok();
    }
    // A new row starts at page 1 with the record's page count (1 when unknown), expiry now plus
    // 604800 s, unread status and "-" for a missing title or author; its empty type marks it as
    // reader-made for updateTimeLeft.
    ModelBukuSql fresh;
    fresh.idBuku = bookId;
    fresh.idUser = m_memberId;
    fresh.lastPageSeen = 1;
    fresh.totalPages = m_book->jumlahHalaman.value_or(1);
    fresh.expired = SqlDateTime(m_clock->now().addSecs(kRowExpirySeconds));
    fresh.status = ReadingStatus::belumDibaca;
    fresh.assetSampulPath = BookFiles::coverPath(m_cacheFolder, bookId);
    fresh.assetBukuPath = fullPath;
    fresh.judul = m_book->judul.value_or(u"-"_s);
    fresh.penulis = m_book->penulis.value_or(u"-"_s);
    fresh.tipe = QString();
    const auto inserted = insertBukuSQLite(fresh);
    if (!inserted)
        qCWarning(lcReader) << "Opening stopped:" << inserted.error();
    return inserted.ok();
}

void OpenedBook::adoptStoredFile() {
    if (!m_row || !m_row->assetBukuPath)
        return;
    const QString stored = *m_row->assetBukuPath;
    // Nothing moves when the row already names the book's path, when the book's own file already
    // exists (it is never overwritten), or when the stored file is gone.
    if (stored == m_bookPath || QFile::exists(m_bookPath) || !QFile::exists(stored))
        return;
    // Only a whole book's file of this folder: a row names nothing else that may move.
    const bool bookFile = stored.endsWith(u".pdf"_s) && !stored.endsWith(u".sample.pdf"_s);
    // A file such as a.pdf in the book path's folder is renamed; a.sample.pdf, or a PDF in another
    // folder, is left alone.
    if (!bookFile || QFileInfo(stored).absolutePath() != QFileInfo(m_bookPath).absolutePath())
        return;
    // On failure the book's path stays without a file, so downloadPdf finds none there and
    // downloads.
    if (!QFile::rename(stored, m_bookPath)) {
        qCWarning(lcReader) << "A stored book file could not take its new name";
        return;
    }
    QFile::rename(BookFiles::textCachePath(stored), BookFiles::textCachePath(m_bookPath));
    qCInfo(lcReader) << "A book file stored under an older name is used under the book's id";
}

bool OpenedBook::isCutShort(const BookFiles::PdfCheck &check) const {
    // Only whole books with a known page count are judged: a record of 120 pages checked at 10 is
    // cut short; a sample, or a record without a page count, never is.
    return !m_isSample && m_book && m_book->jumlahHalaman &&
           check.pageCount < *m_book->jumlahHalaman;
}

void OpenedBook::fileAsSample(const QString &path) {
    const QString samplePath = BookFiles::pdfPath(m_cacheFolder, id(), true);
    // Any older sample and its text cache go first so the rename has a free name; if it still
    // fails the file is deleted, so a cut-short file never stays at the whole book's path.
    QFile::remove(samplePath);
    QFile::remove(BookFiles::textCachePath(samplePath));
    if (!QFile::rename(path, samplePath))
        QFile::remove(path);
    QFile::remove(BookFiles::textCachePath(path));
}

int OpenedBook::pageShown() const {
    // 1 both without a row and for a row that has no page on screen stored.
    return m_row && m_row->pageShown ? int(*m_row->pageShown) : 1;
}

bool OpenedBook::savePageShown(int page) {
    // The database is written first; the kept row changes only after a successful write, so
    // pageShown() never reports a page the database lacks.
    const auto updated = updateBukuSQLite(id(), m_memberId, {{BukuColumn::pageShown, page}});
    if (!updated) {
        qCWarning(lcReader) << "The page on screen could not be saved:" << updated.error();
        return false;
    }
    if (m_row)
        m_row->pageShown = page;
    return true;
}

std::optional<int> OpenedBook::getLastPageSeen(const QString &bookId) const {
    const auto row = getOneBukuSQLite(bookId, m_memberId);
    if (!row) {
        qCWarning(lcReader) << "The furthest page cannot be read:" << row.error();
        return std::nullopt;
    }
    // A missing row gives 1, the start of a fresh row, while a database error gives nothing, so
    // callers can tell the two apart.
    return row.value() ? int(row.value()->lastPageSeen) : 1;
}

bool OpenedBook::saveFurthestPage(int furthest, int currentPage) {
    // Finished depends on the page on screen only: on page 120 of 120 the status becomes
    // selesaiDibaca, on page 119 belumSelesai, whatever the furthest page is.
    const bool finished = m_book && m_book->jumlahHalaman && currentPage == *m_book->jumlahHalaman;
    // No page past the book's end is kept, whatever asked for it.
    if (m_book && m_book->jumlahHalaman && *m_book->jumlahHalaman > 0)
        furthest = int(std::min<qint64>(furthest, *m_book->jumlahHalaman));
    const QString bookId = id();
    const auto updated = updateBukuSQLite(
        bookId, m_memberId,
        {{BukuColumn::lastPageSeen, furthest},
         {BukuColumn::status,
          finished ? QString(ReadingStatus::selesaiDibaca) : QString(ReadingStatus::belumSelesai)},
         // The row is the whole book's, also when its pages were reached in a sample.
         {BukuColumn::assetBukuPath, BookFiles::pdfPath(m_cacheFolder, bookId, false)}});
    if (!updated)
        qCWarning(lcReader) << "The furthest page could not be saved:" << updated.error();
    return updated.ok();
}

QCoro::Task<std::optional<QString>> OpenedBook::downloadPdf() {
    // Checked in the progress callback, which can run while this object is being destroyed.
    QPointer<OpenedBook> self(this);
    // Errors are cleared first so a retry shows the loading text again until a new outcome is set.
    setLoadError({});
    setBookNotFound(false);
    setDownloading(true);
    const bool hasAsset = m_book && m_book->assetBukuId && !m_book->assetBukuId->isEmpty();
    // Without an asset id or a usable path there is nothing to fetch, and the book is reported not
    // found.
    if (!hasAsset || m_bookPath.isEmpty()) {
        setBookNotFound(true);
        setDownloading(false);
        co_return std::nullopt;
    }
    // A copy, so one path is checked, downloaded and returned across every await below, even if
    // take() runs again meanwhile.
    const QString path = m_bookPath;
    // A cached file is used only when it opens and is not cut short; otherwise a cut-short one
    // becomes the sample, a broken one is deleted, and the download goes ahead.
    if (QFile::exists(path)) {
        const auto check = co_await guarded(this, checkPdfAsync(path, thread()));
        if (check.ok && !isCutShort(check)) {
            m_document = check.document;
            setDownloading(false);
            co_return path;
        }
        if (check.ok) {
            qCInfo(lcReader) << "A cached book has fewer pages than the book; downloading it again";
            fileAsSample(path);
        } else {
            qCInfo(lcReader) << "A cached book does not open as a PDF; downloading it again";
            removeBookFile(path);
        }
    }
    // The cache folder may not exist before the first download.
    QDir().mkpath(QFileInfo(path).absolutePath());
    setDownloadProgress(0);
    APIParam<NoRecord> param;
    param.path = APIPath::asset(*m_book->assetBukuId);
    // An earlier download is stopped before its token is replaced.
    cancelDownload();
    // Explicit bounds win; otherwise BookFiles::pdfBounds derives them from the record's page
    // count.
    const DownloadWatch watch(
        m_downloadBounds.value_or(BookFiles::pdfBounds(m_book->jumlahHalaman)));
    // The client's own copy of the token: it reaches the transfer even once this frame is gone.
    m_downloadCancel = watch.token();
    // Progress is received over total: 5 MB of 20 MB gives 0.25; an unknown or zero total leaves
    // the value as it was.
    param.onReceiveProgress = watch.progress([self](qint64 received, qint64 total) {
        if (self && total > 0)
            self->setDownloadProgress(double(received) / double(total));
    });
    // A named task: g++ 12 may destroy a temporary of a co_await expression twice.
    QCoro::Task<APIResponse<NoRecord>> download =
        APIClient::instance()->download(std::move(param), path, watch.token());
    const auto response = co_await guarded(this, std::move(download));
    // Index 0 of the error variant is the no-error case.
    if (response.error.index() != 0) {
        // The watch stopped nothing, yet the token is cancelled: cancelDownload ran, from the
        // destructor or a newer download.
        if (watch.stop() == DownloadWatch::Stop::None && watch.token().isCancelled()) {
            // The reader was left: nobody is there to tell.
            setDownloading(false);
            co_return std::nullopt;
        }
        // The message is chosen in this order: size limit, deadline, connection, the service's
        // message, then "Error " with the status, such as "Error 404", or "Error 0" without one.
        QString why;
        if (watch.stop() == DownloadWatch::Stop::TooLarge)
            why = kTextTooLarge;
        else if (watch.stop() == DownloadWatch::Stop::TooSlow)
            why = kTextTooSlow;
        else if (response.isConnectionError())
            why = kTextConnection;
        else if (const QString m = response.message(); !m.isEmpty())
            why = m;
        else
            why = u"Error "_s + QString::number(response.statusCode.value_or(0));
        qCInfo(lcReader) << "Book download failed with status" << response.statusCode.value_or(0);
        setLoadError(why);
        setDownloading(false);
        co_return std::nullopt;
    }
    const auto check = co_await guarded(this, checkPdfAsync(path, thread()));
    // Downloading ends before the check's outcome is set, so the progress view gives way to the
    // document or an error.
    setDownloading(false);
    if (!check.ok) {
        qCInfo(lcReader) << "The downloaded book is not a PDF";
        removeBookFile(path);
        setLoadError(kTextNotAPdf);
        co_return std::nullopt;
    }
    if (isCutShort(check)) {
        qCInfo(lcReader) << "The service sent" << check.pageCount << "pages of"
                         << *m_book->jumlahHalaman << "; kept as the sample only";
        fileAsSample(path);
        setLoadError(kTextOnlySample);
        co_return std::nullopt;
    }
    // Kept for takeDocument, so the viewer does not load the file a second time.
    m_document = check.document;
    co_return path;
}

QCoro::Task<std::optional<QString>> OpenedBook::localPdf() {
    setDownloading(false);
    const QString path = m_bookPath;
    // Nothing is downloaded here: without a record, a path or the file itself, the book is
    // reported not found.
    if (!hasBook() || path.isEmpty() || !QFile::exists(path)) {
        setBookNotFound(true);
        co_return std::nullopt;
    }
    const auto check = co_await guarded(this, checkPdfAsync(path, thread()));
    if (!check.ok) {
        // Left in place: offline there is no way to fetch it again, and deleting it would
        // lose nothing the member could use either; the next online opening replaces it.
        setBookNotFound(true);
        co_return std::nullopt;
    }
    setBookNotFound(false);
    m_document = check.document;
    co_return path;
}

std::shared_ptr<QPdfDocument> OpenedBook::takeDocument() {
    // The member is left null, so a second call gives null until the next check loads a document.
    return std::exchange(m_document, nullptr);
}

void OpenedBook::refuseFile(const QString &path) {
    removeBookFile(path);
    setLoadError(kTextNotAPdf);
}

void OpenedBook::updateTimeLeft() {
    // A row without a type was made by a reader, whose end of access is a guess: only the
    // collection's own end of access is shown.
    const QDateTime now = m_clock->now();
    // The end is shown only when the row has a type and a valid expiry.
    const bool knownEnd = m_row && !m_row->tipe.isEmpty() && m_row->expired.isValid();
    QString text;
    if (knownEnd)
        text = TimeLeft::todayText(m_row->expired.dateTime, now).value_or(QString());
    if (text != m_timeLeftText) {
        m_timeLeftText = text;
        emit timeLeftTextChanged();
    }
    // A sample is anyone's to read, whatever became of the member's own access.
    const bool ended = knownEnd && !m_isSample && TimeLeft::hasEnded(m_row->expired.dateTime, now);
    if (ended == m_accessEnded)
        return;
    m_accessEnded = ended;
    emit accessEndedChanged();
    // The early return above means this fires only on a change to ended, and only after the
    // opening has finished.
    if (ended && m_accessKnown)
        emit accessRanOut();
}

QString OpenedBook::accessEndedText() {
    return TimeLeft::kTextEnded;
}

QString OpenedBook::titleText() const {
    return m_book && m_book->judul ? *m_book->judul : u"-"_s;
}

QString OpenedBook::authorText() const {
    return m_book && m_book->penulis ? *m_book->penulis : u"-"_s;
}

QString OpenedBook::pagesText() const {
    return (m_book && m_book->jumlahHalaman ? QString::number(*m_book->jumlahHalaman) : u"-"_s) +
           u" halaman"_s;
}

QString OpenedBook::emptyText() const {
    // A load error wins over not-found, which wins over the loading text.
    if (!m_loadError.isEmpty())
        return m_loadError;
    return m_bookNotFound ? m_notFoundText : kTextLoading;
}

void OpenedBook::setDownloading(bool on) {
    if (on == m_isDownloading)
        return;
    m_isDownloading = on;
    emit isDownloadingChanged();
}

void OpenedBook::setDownloadProgress(double value) {
    if (qFuzzyCompare(value, m_downloadProgress))
        return;
    m_downloadProgress = value;
    emit downloadProgressChanged();
}

void OpenedBook::setBookNotFound(bool on) {
    if (on == m_bookNotFound)
        return;
    m_bookNotFound = on;
    emit bookNotFoundChanged();
    // emptyText reads this flag, so it changes too.
    emit emptyTextChanged();
}

void OpenedBook::setLoadError(const QString &text) {
    if (text == m_loadError)
        return;
    m_loadError = text;
    emit loadErrorChanged();
    emit emptyTextChanged();
}
