/*
 * Drives one reader of a book. The constructor builds every part around one viewer and one clock
 * and wires their signals, onInit starts the opening, and onClose or the end of access stops the
 * counting. The opening awaits the member id and the look, then the book's record and local row,
 * then the PDF step, and only after that starts the stars and the page clock. Page changes from
 * the viewer and from the go-to-page field both reach onPageChanged. It reports the page left to
 * the page clock, keeps a sample within its limit and schedules a save of a new furthest page
 * after kSaveDelayMs. m_opening and m_closed are shared by these paths: a retry during an opening
 * is ignored, and a closed reader starts nothing.
 */
#include "presentation/reader/book_reader_controller.h"

#include "reader/book_files.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QPointer>

#include <climits>

using namespace Qt::StringLiterals;

// m_time is initialized first, so m_book, m_pageClock and m_saveTimer get the chosen clock, and a
// null clock means ReaderClock::system(). The parts take raw pointers to m_viewer, m_jumps and
// m_pageText, which are declared and built before them.
BookReaderController::BookReaderController(Navigator *navigator, ReaderClock *clock,
                                           QObject *parent)
    : Controller(navigator, parent)
    , m_time(clock ? clock : ReaderClock::system())
    , m_viewer(std::make_unique<PdfViewerController>())
    , m_book(std::make_unique<OpenedBook>(m_time))
    , m_pageClock(std::make_unique<PageClock>(m_time))
    , m_stars(std::make_unique<StarredPages>())
    , m_modes(std::make_unique<ReaderModes>(m_viewer.get()))
    , m_goToPage(std::make_unique<GoToPageField>(m_viewer.get(), this->navigator()))
    , m_review(std::make_unique<ReviewDraft>(this->navigator(), [this] { return reviewBookId(); }))
    , m_jumps(std::make_unique<JumpHistory>(m_viewer.get()))
    , m_contents(std::make_unique<BookContents>(m_viewer.get(), m_jumps.get()))
    , m_look(std::make_unique<ReadingLook>(m_viewer.get()))
    , m_view(std::make_unique<ReaderView>(m_viewer.get()))
    , m_hits(std::make_unique<SearchHits>(m_viewer.get()))
    , m_panels(std::make_unique<ReaderPanels>(m_viewer.get()))
    , m_pageText(std::make_unique<PageText>())
    , m_readAloud(std::make_unique<ReadAloud>(m_pageText.get()))
    , m_saveTimer(m_time->createTimer()) {
    m_pageText->setViewer(m_viewer.get());
    // onPageChanged restarts this timer on each new furthest page, so a quick run of page turns
    // ends in one save.
    m_saveTimer->setSingleShot(true);
    connect(m_saveTimer.get(), &ClockTimer::timeout, this, &BookReaderController::saveFurthestPage);
    connect(m_viewer.get(), &PdfViewerController::pageChanged, this,
            &BookReaderController::onPageChanged);
    connect(m_viewer.get(), &PdfViewerController::sourceChanged, this,
            &BookReaderController::hasPdfChanged);
    // Each tick of the page clock updates the book's remaining access time, and the book's
    // accessRanOut leads to onAccessRanOut.
    connect(m_pageClock.get(), &PageClock::ticked, m_book.get(), &OpenedBook::updateTimeLeft);
    connect(m_book.get(), &OpenedBook::accessRanOut, this, &BookReaderController::onAccessRanOut);
    // Leaving search keeps the page of the last match shown; Alt+Left leads back to where the
    // search started.
    connect(m_modes.get(), &ReaderModes::isSearchingChanged, this, [this] {
        // Entering search marks its start page in the jump history, and searchLeft below turns
        // that page into a place to come back to.
        if (m_modes->isSearching())
            m_jumps->searchStarted();
    });
    connect(m_modes.get(), &ReaderModes::searchLeft, this, [this] {
        m_panels->closeHits();
        // The viewer returns to m_currentPage before JumpHistory::searchLeft compares the page
        // with the start page, so a place is recorded only when the page really moved.
        m_viewer->jumpToPage(m_currentPage);
        m_jumps->searchLeft();
    });
    // GoToPageField::go emits pageSubmitted before it jumps, so the submitted page is tracked
    // before the viewer moves.
    connect(m_goToPage.get(), &GoToPageField::pageSubmitted, this,
            &BookReaderController::onPageChanged);
    // Both the field and the panels jump through the history, so Back returns to the page they
    // left.
    m_goToPage->setJump([this](int page) { m_jumps->jumpTo(page); });
    m_panels->setJump([this](int page) { m_jumps->jumpTo(page); });
    // The counter text depends on the current page and on the document's labels and count, so both
    // signals refresh it.
    connect(this, &BookReaderController::currentPageChanged, this,
            &BookReaderController::pageCounterTextChanged);
    connect(m_viewer.get(), &PdfViewerController::sourceChanged, this,
            &BookReaderController::pageCounterTextChanged);
}

BookReaderController::~BookReaderController() = default;

// Marks the argument as given, so onInit does not replace it with the navigator's.
void BookReaderController::setRouteArgument(const QVariant &argument) {
    m_argument = argument;
    m_argumentGiven = true;
}

// A missing key gives a null QVariant and therefore an empty string.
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
    // The page on screen is reported too; what is still waiting to be saved is saved now,
    // because the controller goes with its route.
    m_closed = true;
    m_readAloud->stop();
    // First: the opening it ends may still run its last steps, which must not start the clock.
    m_book->cancelDownload();
    // Without a report id, the page clock stops without a closing report.
    if (const auto bookId = reportBookId())
        m_pageClock->close(m_currentPage, *bookId);
    m_pageClock->stop();
    flushPendingSave();
}

// Opening ----------------------------------------------------------------------------------

QCoro::Task<> BookReaderController::open() {
    // The flag stays set for the whole sequence so that retry does nothing meanwhile, and every
    // exit path clears it.
    m_opening = true;
    // A folder set through setCacheFolder before onInit is kept.
    if (m_book->cacheFolder().isEmpty())
        m_book->setCacheFolder(BookFiles::cacheFolder());
    const bool rowsOk = co_await guard(getBuku());
    // A false getBuku (a local-database error) ends the opening before any download, and the stars
    // and the page clock never start.
    if (!rowsOk) {
        m_opening = false;
        co_return;
    }
    // showPdf ignores an empty result, but afterDownload still runs and clears m_opening, so retry
    // becomes usable.
    const auto pdf = co_await guard(downloadPdf());
    showPdf(pdf);
    afterDownload();
}

void BookReaderController::showPdf(const std::optional<QString> &pdf) {
    if (!pdf)
        return;
    // The document the check loaded off this thread: a large book is not parsed twice.
    if (!m_viewer->setSource(*pdf, m_book->takeDocument())) {
        m_book->refuseFile(*pdf);
        return;
    }
    // The book opens where the member left it; a sample from its start.
    if (!m_book->isSample())
        m_viewer->jumpToPage(m_book->pageShown());
}

// The route may close while the download is awaited; starting the page clock then would count time
// after onClose stopped it.
void BookReaderController::afterDownload() {
    m_opening = false;
    if (m_closed)
        return;
    m_stars->reload();
    m_pageClock->start();
}

QCoro::Task<bool> BookReaderController::getBuku() {
    const QString memberId = co_await guard(session()->memberId());
    m_book->setMemberId(memberId);
    co_await guard(m_look->load(memberId));
    m_pageClock->setReports(session()->readingReports(), memberId);
    m_stars->setOwner(m_book->id(), memberId);
    // The sample flag reaches every part that limits a sample before any record is fetched.
    const bool sample = routeIsSample();
    m_book->setSample(sample);
    m_modes->setSample(sample);
    m_goToPage->setSample(sample, OpenedBook::kSampleLimit);
    m_review->setSample(sample);

    auto record = co_await guard(fetchBook(routeText(u"asset"_s)));
    // noRecord decides what happens next. Its default returns true, so the opening goes on to the
    // download.
    if (!record)
        co_return noRecord();
    const OpenedBook::Taken taken = m_book->take(std::move(*record));
    // Counts outside 1..INT_MAX become 0 (unknown). A record with 0 or a negative count leaves the
    // field on the viewer's count once the document opens.
    const qint64 pages = m_book->record()->jumlahHalaman.value_or(0);
    m_goToPage->setBookPageCount(pages > 0 && pages <= INT_MAX ? int(pages) : 0);
    // Set again after take, so the stars follow the id m_book holds once the record is taken.
    m_stars->setOwner(m_book->id(), memberId);
    m_hits->setMemory(session()->lastQueries(), memberId, m_book->id());
    co_await guard(m_view->load(memberId, m_book->id()));
    // WithoutFile skips reading the furthest page and the local-books refresh and goes on to the
    // download. DatabaseFailed ends the opening.
    if (taken == OpenedBook::Taken::WithoutFile)
        co_return true;
    if (taken == OpenedBook::Taken::DatabaseFailed)
        co_return false;
    const auto last = m_book->getLastPageSeen(m_book->id());
    if (!last)
        co_return false;
    setLastPageSeen(*last);
    session()->localBooks()->rowWritten();
    co_return true;
}

bool BookReaderController::noRecord() {
    Snackbar::instance()->failure(OpenedBook::kTextFailed);
    return true;
}

QCoro::Task<std::optional<QString>> BookReaderController::downloadPdf() {
    return m_book->downloadPdf();
}

// m_opening is set before the task starts, so a second tap right after the first is ignored as
// well.
void BookReaderController::retry() {
    if (m_opening)
        return;
    m_opening = true;
    start(retryTask());
}

QCoro::Task<> BookReaderController::retryTask() {
    // hasBook is false when getBuku never took a record, so the whole opening runs again.
    // Otherwise only the PDF step repeats.
    if (!m_book->hasBook()) {
        // The book record itself did not come: the whole opening again.
        co_await open();
        co_return;
    }
    const auto pdf = co_await guard(downloadPdf());
    showPdf(pdf);
    afterDownload();
}

// End of access ---------------------------------------------------------------------------

void BookReaderController::onAccessRanOut() {
    // Reading stops here: what was read is kept, nothing more is counted.
    m_closed = true;
    // Unlike onClose, no closing report is sent for the page on screen.
    m_pageClock->stop();
    flushPendingSave();
    // m_closed is already set, so if the cancelled download still finishes its steps,
    // afterDownload does not start the clock.
    m_book->cancelDownload();
    if (navigator())
        navigator()->openDialog(Routes::readAccessEnded, {}, false);
}

void BookReaderController::leaveEndedBook() {
    // The dialog, any other dialog of the reader, and the reader itself.
    if (navigator())
        navigator()->back(true);
}

// Page tracking ---------------------------------------------------------------------------

void BookReaderController::onPageChanged(int page) {
    // Only a real change reports the page being left; a repeated signal for the same page reports
    // nothing.
    if (page != m_currentPage) {
        if (const auto bookId = reportBookId())
            m_pageClock->pageLeft(m_currentPage, *bookId);
    }
    // The page is recorded before the sample check. Past the limit, the viewer is sent back to
    // kSampleLimit and nothing is saved for this page.
    setCurrentPage(page);
    if (m_book->isSample() && page > OpenedBook::kSampleLimit) {
        m_viewer->jumpToPage(OpenedBook::kSampleLimit);
        return;
    }
    // The shown page is saved only for a full book whose document is open and only within
    // 1..pageCount. For example, page 0 or page 501 of a 500-page book is not saved.
    if (!m_book->isSample() && m_viewer->isReady() && page >= 1 && page <= m_viewer->pageCount())
        m_book->savePageShown(page);
    // With no furthest page yet the bar is 1, so page 1 never starts a save but page 2 does.
    if (page <= m_lastPageSeen.value_or(1))
        return;
    setLastPageSeen(page);
    // Stopping and then starting restarts the delay, so pages 10, 11 and 12 turned within 2
    // seconds end in one save of 12.
    m_saveTimer->stop();
    m_saveTimer->start(kSaveDelayMs);
}

void BookReaderController::saveFurthestPage() {
    if (!m_lastPageSeen)
        return;
    const int furthest = *m_lastPageSeen;
    // When the book reports that nothing was written, there is no signal and no refresh of the
    // other screens.
    if (!m_book->saveFurthestPage(furthest, m_currentPage))
        return;
    emit furthestPageSaved(furthest);
    // The cards of the collection and the offline library show the new furthest page.
    session()->localBooks()->rowWritten();
}

// Only a save still waiting on the timer runs; a save that has already run is not repeated.
void BookReaderController::flushPendingSave() {
    if (!m_saveTimer->isActive())
        return;
    m_saveTimer->stop();
    saveFurthestPage();
}

void BookReaderController::goToLastPageSeen() {
    // The jump goes through the history, so the page left can be returned to. With no furthest
    // page it goes to page 1.
    m_jumps->jumpTo(m_lastPageSeen.value_or(1));
}

QString BookReaderController::pageCounterText() const {
    const QString plain = QString::number(m_currentPage);
    const QString label = m_viewer->pageLabel(m_currentPage);
    // No label, or a label equal to the plain number, gives just the number, e.g. "12".
    if (label.isEmpty() || label == plain)
        return plain;
    return u"%1 (%2 / %3)"_s.arg(label, plain, QString::number(m_viewer->pageCount()));
}

void BookReaderController::setCurrentPage(int page) {
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    // The starred pages follow the page on screen, and a repeat of the same page emits nothing.
    m_stars->setCurrentPage(page);
    emit currentPageChanged();
}

void BookReaderController::setLastPageSeen(int page) {
    if (m_lastPageSeen == page)
        return;
    m_lastPageSeen = page;
    emit lastPageSeenChanged();
}
