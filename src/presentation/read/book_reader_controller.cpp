/*
 * Holds the shared reading flow that the online and offline readers specialise through fetchBook,
 * downloadPdf and goToPageDialog. onInit runs open, and open runs four steps in turn. getBuku
 * loads the book and creates or updates its local row with the furthest page. downloadPdf finds,
 * fetches and checks the PDF. The viewer gets the file, then afterDownload loads the stars and
 * starts the page clock. After that, the viewer's page changes drive reading-time reports and a
 * delayed save of the furthest page. Window visibility pauses that clock, and the search and
 * full-screen modes sit on top of the viewer.
 */
#include "presentation/read/book_reader_controller.h"

#include "api/api_client.h"
#include "api/api_path.h"
#include "api/poin_membaca/poin_membaca_data.h"
#include "presentation/read/go_to_page_rules.h"
#include "presentation/read/reader_peers.h"
#include "reader/book_files.h"
#include "reader/reader_log.h"
#include "shared/snackbar.h"
#include "shared/time_left.h"
#include "shell/navigator.h"
#include "sql/books/buku_sqlite.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

const QString BookReaderController::kTextNotFound =
    u"Buku tidak ditemukan, mohon hubungi pihak perpustakaan"_s;
const QString BookReaderController::kTextLoading = u"Buku sedang dimuat"_s;
const QString BookReaderController::kTextFailed = u"Terjadi kesalahan"_s;
const QString BookReaderController::kTextConnection = u"Terjadi kesalahan koneksi"_s;
const QString BookReaderController::kTextNotAPdf = u"Berkas buku rusak dan tidak dapat dibuka"_s;
const QString BookReaderController::kTextTooLarge =
    u"Berkas buku terlalu besar untuk diunduh, mohon hubungi pihak perpustakaan"_s;
const QString BookReaderController::kTextTooSlow =
    u"Unduhan buku terlalu lama, periksa koneksi lalu coba lagi"_s;

namespace {

// Checks a PDF off the UI thread: a 500-page book takes a moment to open. The future is a named
// object: g++ 12 may destroy a temporary of a co_await expression twice.
QCoro::Task<BookFiles::PdfCheck> checkPdfAsync(QString path) {
    QFuture<BookFiles::PdfCheck> check = QtConcurrent::run(&BookFiles::checkPdf, path);
    const BookFiles::PdfCheck result = co_await check;
    co_return result;
}

// The cached text file goes with the PDF, so a later download does not meet a cache built from the
// bad file.
void removeBookFile(const QString &path) {
    QFile::remove(path);
    QFile::remove(BookFiles::textCachePath(path));
}

} // namespace

// A null clock or null peers fall back to the system clock and the application's peers.
BookReaderController::BookReaderController(Navigator *navigator, ReaderClock *clock,
                                           const ReaderPeers *peers, QObject *parent)
    : Controller(navigator, parent)
    , m_clock(clock ? clock : ReaderClock::system())
    , m_peers(peers ? peers : &ReaderPeers::application())
    , m_viewer(std::make_unique<PdfViewerController>())
    , m_tickTimer(m_clock->createTimer())
    , m_saveTimer(m_clock->createTimer()) {
    m_tickTimer->setSingleShot(false);
    // The save timer is single-shot and restarted on each new furthest page, so a burst of page
    // turns gives one save.
    m_saveTimer->setSingleShot(true);
    connect(m_tickTimer.get(), &ClockTimer::timeout, this, &BookReaderController::onTick);
    connect(m_saveTimer.get(), &ClockTimer::timeout, this, [this] { start(saveFurthestPage()); });
    connect(m_viewer.get(), &PdfViewerController::pageChanged, this,
            &BookReaderController::onPageChanged);
    // hasPdf and emptyText both depend on whether the viewer holds a source.
    connect(m_viewer.get(), &PdfViewerController::sourceChanged, this, [this] {
        emit hasPdfChanged();
        emit emptyTextChanged();
    });
}

BookReaderController::~BookReaderController() = default;

void BookReaderController::setRouteArgument(const QVariant &argument) {
    m_argument = argument;
    // With this flag set, onInit keeps the given argument instead of reading the navigator's
    // current one.
    m_argumentGiven = true;
}

QString BookReaderController::routeText(const QString &key) const {
    const QVariant v = routeArgument().value(key);
    return v.isNull() ? QString() : v.toString();
}

void BookReaderController::onInit() {
    if (!m_argumentGiven && navigator())
        m_argument = navigator()->currentArgument();
    start(open());
}

void BookReaderController::onClose() {
    // Time on the last page is not reported; what is still waiting to be saved is saved now,
    // because the controller goes with its route.
    m_tickTimer->stop();
    // Cleared so that setWindowShown will not restart the tick after the route closes.
    m_clockStarted = false;
    flushPendingSave();
}

QCoro::Task<> BookReaderController::open() {
    QPointer<BookReaderController> self(this);
    // m_opening makes retry do nothing until this opening ends, either here on a failed getBuku or
    // in afterDownload.
    m_opening = true;
    if (m_cacheFolder.isEmpty())
        m_cacheFolder = BookFiles::cacheFolder();
    // getBuku returns false only when the local database fails or the controller is gone. A book
    // that could not be fetched still returns true, so downloadPdf can mark it as not found.
    const bool rowsOk = co_await getBuku();
    if (!self)
        co_return;
    if (!rowsOk) {
        m_opening = false;
        co_return;
    }
    const auto pdf = co_await downloadPdf();
    if (!self)
        co_return;
    // A file that the viewer refuses is deleted, so the next retry downloads it again instead of
    // reusing it.
    if (pdf && !m_viewer->setSource(*pdf)) {
        removeBookFile(*pdf);
        setLoadError(kTextNotAPdf);
    }
    co_await afterDownload();
}

QCoro::Task<> BookReaderController::afterDownload() {
    setStarredPages(getStaredPages());
    // The page clock starts once per opening, and a later retry does not reset time already
    // counted.
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_pageStartedMs = m_clock->steadyMs();
        m_pageElapsedMs = 0;
        if (m_windowShown)
            m_tickTimer->start(kTickMs);
        else
            m_hiddenSinceMs = m_pageStartedMs;
    }
    m_opening = false;
    co_return;
}

QCoro::Task<bool> BookReaderController::getBuku() {
    QPointer<BookReaderController> self(this);
    // self is checked after every await because the route may close and delete the controller
    // meanwhile.
    m_memberId = co_await m_peers->memberId();
    if (!self)
        co_return false;
    m_isSample = routeIsSample();
    emit toolsChanged();
    emit bookChanged();

    const QString asset = routeText(u"asset"_s);
    auto book = co_await fetchBook(asset);
    if (!self)
        co_return false;
    if (!book) {
        Snackbar::instance()->failure(kTextFailed);
        co_return true;
    }
    m_book = std::move(book);
    emit bookChanged();
    const QString id = m_book->id.value_or(QString());
    // An empty path is treated as "no book file", and downloadPdf reports the book as not found.
    m_bookPath = BookFiles::pdfPath(m_cacheFolder, id, m_isSample);
    if (m_bookPath.isEmpty()) {
        // An id that would name a file outside the cache folder (or none at all).
        qCWarning(lcReader) << "Refusing a book whose id cannot name a file";
        co_return true;
    }

    // An error stops the opening; an absent row is a normal case handled below.
    const auto row = getOneBukuSQLite(id, m_memberId);
    if (!row) {
        qCWarning(lcReader) << "Opening stopped:" << row.error();
        co_return false;
    }
    m_row = row.value();
    updateTimeLeft();
    if (!m_isSample) {
        const QString fullPath = BookFiles::pdfPath(m_cacheFolder, id, false);
        // A first opening creates the row with an expiry guessed at now plus kRowExpirySeconds.
        // Its empty type marks it as made by the reader, and both updateTimeLeft and the offline
        // list hide its end of access.
        if (!row.value()) {
            ModelBukuSql fresh;
            fresh.idBuku = id;
            fresh.idUser = m_memberId;
            fresh.lastPageSeen = 1;
            fresh.totalPages = m_book->jumlahHalaman.value_or(1);
            fresh.expired = SqlDateTime(m_clock->now().addSecs(kRowExpirySeconds));
            fresh.status = ReadingStatus::belumDibaca;
            fresh.assetSampulPath = BookFiles::coverPath(m_cacheFolder, id);
            fresh.assetBukuPath = fullPath;
            fresh.judul = m_book->judul.value_or(u"-"_s);
            fresh.penulis = m_book->penulis.value_or(u"-"_s);
            fresh.tipe = QString();
            const auto inserted = insertBukuSQLite(fresh);
            if (!inserted) {
                qCWarning(lcReader) << "Opening stopped:" << inserted.error();
                co_return false;
            }
        } else {
            // An existing row keeps its data, and only the path of the whole book is written.
            const auto updated =
                updateBukuSQLite(id, m_memberId, {{BukuColumn::assetBukuPath, fullPath}});
            if (!updated) {
                qCWarning(lcReader) << "Opening stopped:" << updated.error();
                co_return false;
            }
        }
    }
    // The row is read again so that a row just inserted gives page 1, and a sample without a row
    // gives 1 too.
    const auto last = getLastPageSeen(id);
    if (!last)
        co_return false;
    setLastPageSeen(*last);
    // Peers reload their lists so that a new row appears there too.
    co_await m_peers->reload();
    co_return bool(self);
}

QCoro::Task<std::optional<QString>> BookReaderController::downloadPdf() {
    QPointer<BookReaderController> self(this);
    setLoadError({});
    setBookNotFound(false);
    setDownloading(true);
    // Without an asset id there is nothing to download, and the book shows as not found.
    const bool hasAsset = m_book && m_book->assetBukuId && !m_book->assetBukuId->isEmpty();
    if (!hasAsset || m_bookPath.isEmpty()) {
        setBookNotFound(true);
        setDownloading(false);
        co_return std::nullopt;
    }
    const QString path = m_bookPath;
    // A cached file is used only if it checks out as a PDF; otherwise it is removed and fetched
    // again.
    if (QFile::exists(path)) {
        const auto check = co_await checkPdfAsync(path);
        if (!self)
            co_return std::nullopt;
        if (check.ok) {
            setDownloading(false);
            co_return path;
        }
        qCInfo(lcReader) << "A cached book does not open as a PDF; downloading it again";
        removeBookFile(path);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    setDownloadProgress(0);
    APIParam<NoRecord> param;
    param.path = APIPath::asset(*m_book->assetBukuId);
    // The watch's limits come from m_downloadBounds when set, otherwise from the book's page
    // count; after a failure, its stop reason is read below.
    const DownloadWatch watch(
        m_downloadBounds.value_or(BookFiles::pdfBounds(m_book->jumlahHalaman)));
    // Progress is a fraction: 3 MB of 12 MB gives 0.25; an unknown or zero total leaves it
    // unchanged.
    param.onReceiveProgress = watch.progress([self](qint64 received, qint64 total) {
        if (self && total > 0)
            self->setDownloadProgress(double(received) / double(total));
    });
    // A named task: g++ 12 may destroy a temporary of a co_await expression twice.
    QCoro::Task<APIResponse<NoRecord>> download =
        APIClient::instance()->download(std::move(param), path, watch.token());
    const auto response = co_await std::move(download);
    if (!self)
        co_return std::nullopt;
    // Index 0 of the error variant means success. The watch's own stops come before a connection
    // error, then the server's message; with no message and no status the text is "Error 0".
    if (response.error.index() != 0) {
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
    const auto check = co_await checkPdfAsync(path);
    if (!self)
        co_return std::nullopt;
    // The downloading flag stays on through the check, so the screen does not show an empty state
    // in between.
    setDownloading(false);
    if (!check.ok) {
        qCInfo(lcReader) << "The downloaded book is not a PDF";
        removeBookFile(path);
        setLoadError(kTextNotAPdf);
        co_return std::nullopt;
    }
    co_return path;
}

void BookReaderController::retry() {
    if (m_opening)
        return;
    m_opening = true;
    // self is a parameter, which a coroutine copies into its frame; a lambda capture would dangle
    // once the temporary lambda object is destroyed.
    start([](QPointer<BookReaderController> self) -> QCoro::Task<> {
        // With no book record, the whole opening is run again rather than only the download.
        if (!self->m_book) {
            // The book record itself did not come: the whole opening again.
            co_await self->open();
            co_return;
        }
        const auto pdf = co_await self->downloadPdf();
        if (!self)
            co_return;
        if (pdf && !self->m_viewer->setSource(*pdf)) {
            removeBookFile(*pdf);
            self->setLoadError(kTextNotAPdf);
        }
        co_await self->afterDownload();
    }(this));
}

std::optional<QList<int>> BookReaderController::getStaredPages() const {
    const auto rows = getStaredPagesSQLite(rowBookId(), m_memberId);
    if (!rows) {
        qCWarning(lcReader) << "Starred pages cannot be read:" << rows.error();
        // nullopt makes setStarredPages keep the list already shown.
        return std::nullopt;
    }
    QList<int> pages;
    for (const auto &row : rows.value())
        pages.append(int(row.halaman.value_or(0)));
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::optional<int> BookReaderController::getLastPageSeen(const QString &bookId) const {
    const auto row = getOneBukuSQLite(bookId, m_memberId);
    if (!row) {
        qCWarning(lcReader) << "The furthest page cannot be read:" << row.error();
        return std::nullopt;
    }
    // A book without a row counts as being on page 1.
    return row.value() ? int(row.value()->lastPageSeen) : 1;
}

void BookReaderController::onStarChanged() {
    const int page = m_currentPage;
    const bool starred = starredPages().contains(page);
    // The toggle follows the list in memory, and the list is then read back from the database
    // instead of edited in place.
    const bool ok = starred ? deleteStaredPageSQLite(page, rowBookId(), m_memberId).ok()
                            : insertStaredPageSQLite(page, rowBookId(), m_memberId).ok();
    if (!ok) {
        qCWarning(lcReader) << "A star could not be changed";
        return;
    }
    if (auto pages = getStaredPages())
        setStarredPages(std::move(pages));
}

QString BookReaderController::rowBookId() const {
    return m_book ? m_book->id.value_or(QString()) : QString();
}

// Page tracking ---------------------------------------------------------------------------

void BookReaderController::onPageChanged(int page) {
    // Time is settled only on a real page change for a book that can be reported. Elapsed time is
    // as of the last tick: 75,400 ms gives 75 seconds, sent for the page being left if it exceeds
    // kReportAfterSeconds.
    if (page != m_currentPage && reportBookId()) {
        restartTick();
        const qint64 seconds = m_pageElapsedMs / 1000;
        if (seconds > kReportAfterSeconds)
            sendReport(seconds, m_currentPage);
        m_pageStartedMs = m_clock->steadyMs();
        m_pageElapsedMs = 0;
        if (!m_windowShown)
            m_hiddenSinceMs = m_pageStartedMs;
    }
    setCurrentPage(page);
    // A sample cannot go past kSampleLimit: the viewer is sent back, and the furthest page is not
    // advanced.
    if (m_isSample && page > kSampleLimit) {
        m_viewer->jumpToPage(kSampleLimit);
        return;
    }
    // Only forward progress is saved, so paging back to 3 from a furthest page of 9 changes
    // nothing.
    if (page <= m_lastPageSeen.value_or(1))
        return;
    setLastPageSeen(page);
    m_saveTimer->stop();
    m_saveTimer->start(kSaveDelayMs);
}

void BookReaderController::restartTick() {
    m_tickTimer->stop();
    m_clockStarted = true;
    if (m_windowShown)
        m_tickTimer->start(kTickMs);
}

void BookReaderController::onTick() {
    m_pageElapsedMs = m_clock->steadyMs() - m_pageStartedMs;
    updateTimeLeft();
}

void BookReaderController::updateTimeLeft() {
    // A row without a type was made by a reader, whose end of access is a guess: only the
    // collection's own end of access is shown.
    QString text;
    // Only a row from the collection, with a type and a valid expiry, gets a time-left text.
    if (m_row && !m_row->tipe.isEmpty() && m_row->expired.isValid())
        text = TimeLeft::todayText(m_row->expired.dateTime, m_clock->now()).value_or(QString());
    // The text is re-checked on every tick, but the signal is emitted only when it changes.
    if (text == m_timeLeftText)
        return;
    m_timeLeftText = text;
    emit timeLeftTextChanged();
}

bool BookReaderController::isClockRunning() const {
    return m_tickTimer->isActive();
}

void BookReaderController::setWindowShown(bool shown) {
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
    // Before the clock starts, only the flag is stored, and afterDownload reads it.
    if (!m_clockStarted)
        return;
    const qint64 now = m_clock->steadyMs();
    if (!shown) {
        m_tickTimer->stop();
        m_hiddenSinceMs = now;
    } else {
        // The time away does not count: the page counts as reached that much later.
        m_pageStartedMs += now - m_hiddenSinceMs;
        m_tickTimer->start(kTickMs);
    }
}

void BookReaderController::sendReport(qint64 seconds, int page) {
    const auto bookId = reportBookId();
    if (!bookId)
        return;
    // Sent once, without waiting; its answer is not read.
    start(api::poin_membaca::postLaporanLiterasi(*bookId, seconds, page, m_clock->now()));
    emit reportSent(page, seconds);
}

QCoro::Task<> BookReaderController::saveFurthestPage() {
    QPointer<BookReaderController> self(this);
    if (!m_lastPageSeen)
        co_return;
    const int furthest = *m_lastPageSeen;
    // The book counts as finished only when the current page is the last one; otherwise its status
    // is marked as not yet finished.
    const bool finished =
        m_book && m_book->jumlahHalaman && m_currentPage == *m_book->jumlahHalaman;
    const QString id = rowBookId();
    const auto updated = updateBukuSQLite(
        id, m_memberId,
        {{BukuColumn::lastPageSeen, furthest},
         {BukuColumn::status,
          finished ? QString(ReadingStatus::selesaiDibaca) : QString(ReadingStatus::belumSelesai)},
         // The row is the whole book's, also when its pages were reached in a sample.
         {BukuColumn::assetBukuPath, BookFiles::pdfPath(m_cacheFolder, id, false)}});
    if (!updated) {
        qCWarning(lcReader) << "The furthest page could not be saved:" << updated.error();
        co_return;
    }
    emit furthestPageSaved(furthest);
    co_await m_peers->reload();
    Q_UNUSED(self);
}

void BookReaderController::flushPendingSave() {
    // A save is forced only when one is waiting; otherwise the last save already holds the
    // furthest page.
    if (!m_saveTimer->isActive())
        return;
    m_saveTimer->stop();
    start(saveFurthestPage());
}

void BookReaderController::goToLastPageSeen() {
    m_viewer->jumpToPage(m_lastPageSeen.value_or(1));
}

void BookReaderController::showPageSearchDiaog() {
    if (navigator())
        navigator()->openDialog(goToPageDialog());
}

void BookReaderController::review() {
    if (navigator())
        navigator()->openDialog(reviewDialog());
}

// Modes -------------------------------------------------------------------------------------

void BookReaderController::startSearch() {
    if (!showSearchButton())
        return;
    setSearching(true);
    setFullScreen(true);
}

void BookReaderController::onSearchEvent(const QString &event) {
    // Any edit or clear resets the no-result flag until the viewer reports again.
    if (event == "onChanged"_L1 || event == "Clear Text"_L1) {
        setNoSearchResult(false);
    } else if (event == "noResultFound"_L1) {
        setNoSearchResult(true);
    } else if (event == "Cancel Search"_L1) {
        setSearching(false);
        setFullScreen(false);
        setNoSearchResult(false);
        m_viewer->clearSearch();
        // After a cancelled search, the viewer returns to the page the reader had reached.
        m_viewer->jumpToPage(m_currentPage);
    }
}

void BookReaderController::tapAt(double fraction) {
    // Below 0.25 and from 0.75 upward, taps turn pages in full screen and otherwise enter it. The
    // middle half toggles full screen unless searching. Example: 0.8 in full screen calls
    // nextPage.
    if (fraction < 0.25) {
        if (m_isFullScreen)
            m_viewer->previousPage();
        else
            setFullScreen(true);
    } else if (fraction < 0.75) {
        if (!m_isSearching)
            setFullScreen(!m_isFullScreen);
    } else {
        if (m_isFullScreen)
            m_viewer->nextPage();
        else
            setFullScreen(true);
    }
}

void BookReaderController::toggleFullScreen() {
    if (!m_isSearching)
        setFullScreen(!m_isFullScreen);
}

// Leaves one mode per call, the search before full screen. It returns false when neither was on.
bool BookReaderController::leaveModes() {
    if (m_isSearching) {
        onSearchEvent(u"Cancel Search"_s);
        return true;
    }
    if (m_isFullScreen) {
        setFullScreen(false);
        return true;
    }
    return false;
}

QString BookReaderController::checkGoToPageText(const QString &text) {
    const QString checked =
        GoToPageRules::check(text, m_viewer->pageCount(), m_isSample, kSampleLimit);
    setGoToPageText(checked);
    return checked;
}

bool BookReaderController::goToPageFromField(bool submitted) {
    const auto page = GoToPageRules::pageOf(m_goToPageText);
    if (!page)
        return false;
    // On submit, tracking runs now. The viewer's own pageChanged for the same page then finds it
    // current and reports nothing twice.
    if (submitted)
        onPageChanged(*page);
    m_viewer->jumpToPage(*page);
    return true;
}

// Texts and setters -------------------------------------------------------------------------

QString BookReaderController::titleText() const {
    return m_book && m_book->judul ? *m_book->judul : u"-"_s;
}

QString BookReaderController::authorText() const {
    return m_book && m_book->penulis ? *m_book->penulis : u"-"_s;
}

QString BookReaderController::pagesText() const {
    return (m_book && m_book->jumlahHalaman ? QString::number(*m_book->jumlahHalaman) : u"-"_s) +
           u" halaman"_s;
}

QString BookReaderController::emptyText() const {
    // The load error comes first, then not found, then the loading text.
    if (!m_loadError.isEmpty())
        return m_loadError;
    return m_bookNotFound ? notFoundText() : kTextLoading;
}

QVariantList BookReaderController::starredPagesList() const {
    QVariantList out;
    for (int p : starredPages())
        out.append(p);
    return out;
}

bool BookReaderController::isCurrentPageStarred() const {
    return starredPages().contains(m_currentPage);
}

void BookReaderController::setCurrentPage(int page) {
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
    // isCurrentPageStarred depends on the current page, so the star state is announced as changed
    // too.
    emit starredPagesChanged();
}

void BookReaderController::setLastPageSeen(int page) {
    if (m_lastPageSeen == page)
        return;
    m_lastPageSeen = page;
    emit lastPageSeenChanged();
}

void BookReaderController::setFullScreen(bool on) {
    if (on == m_isFullScreen)
        return;
    m_isFullScreen = on;
    emit isFullScreenChanged();
}

void BookReaderController::setSearching(bool on) {
    if (on == m_isSearching)
        return;
    m_isSearching = on;
    emit isSearchingChanged();
    emit toolsChanged();
}

void BookReaderController::setNoSearchResult(bool on) {
    if (on == m_noSearchResult)
        return;
    m_noSearchResult = on;
    emit noSearchResultChanged();
}

void BookReaderController::setDownloading(bool on) {
    if (on == m_isDownloading)
        return;
    m_isDownloading = on;
    emit isDownloadingChanged();
}

void BookReaderController::setDownloadProgress(double value) {
    if (qFuzzyCompare(value, m_downloadProgress))
        return;
    m_downloadProgress = value;
    emit downloadProgressChanged();
}

void BookReaderController::setBookNotFound(bool on) {
    if (on == m_bookNotFound)
        return;
    m_bookNotFound = on;
    emit bookNotFoundChanged();
    emit emptyTextChanged();
}

void BookReaderController::setLoadError(const QString &text) {
    if (text == m_loadError)
        return;
    m_loadError = text;
    emit loadErrorChanged();
    emit emptyTextChanged();
}

void BookReaderController::setStarredPages(std::optional<QList<int>> pages) {
    // A nullopt from a failed read is ignored, so the stars already shown stay.
    if (!pages || pages == m_starredPages)
        return;
    m_starredPages = std::move(pages);
    emit starredPagesChanged();
}

void BookReaderController::setGoToPageText(const QString &text) {
    if (text == m_goToPageText)
        return;
    m_goToPageText = text;
    emit goToPageTextChanged();
}

void BookReaderController::setReviewText(const QString &text) {
    if (text == m_reviewText)
        return;
    m_reviewText = text;
    emit reviewTextChanged();
}
