#pragma once

#include "presentation/read/reader_book.h"
#include "reader/pdf_viewer_controller.h"
#include "reader/reader_clock.h"
#include "shared/download_watch.h"
#include "shell/controller.h"
#include "sql/books/model_buku_sql.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

struct ReaderPeers;

// What every reader of a book shares: the opening sequence (the book, its PDF downloaded once,
// its local row, the furthest page, the starred pages), the viewer, page tracking with its
// reading reports and the delayed save of the furthest page, full screen and the tap zones,
// search mode, the go-to-page field and the stars. The readers of "/read" and
// "/read-collection" differ in where the book comes from, under which id the reports go and
// whether the route is a sample.
//
// Time: the page clock ticks every second and a report takes the time as of the last tick. It
// stops when the reader closes and pauses while the window is minimised or hidden, so time away
// from the book is not counted as reading.
class BookReaderController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A route makes its reader")
    Q_PROPERTY(PdfViewerController *viewer READ viewer CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int lastPageSeen READ lastPageSeenOrOne NOTIFY lastPageSeenChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(bool noSearchResult READ noSearchResult NOTIFY noSearchResultChanged)
    Q_PROPERTY(bool isSample READ isSample NOTIFY bookChanged)
    Q_PROPERTY(int sampleLimit READ sampleLimit CONSTANT)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool bookNotFound READ bookNotFound NOTIFY bookNotFoundChanged)
    Q_PROPERTY(bool hasBook READ hasBook NOTIFY bookChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY bookChanged)
    Q_PROPERTY(QString authorText READ authorText NOTIFY bookChanged)
    Q_PROPERTY(QString pagesText READ pagesText NOTIFY bookChanged)
    // The PDF is open in the viewer.
    Q_PROPERTY(bool hasPdf READ hasPdf NOTIFY hasPdfChanged)
    // What went wrong while fetching the PDF; empty when nothing did. Offered with "Coba Lagi".
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    // The text of the viewer area while there is no PDF to show.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(QVariantList starredPages READ starredPagesList NOTIFY starredPagesChanged)
    Q_PROPERTY(bool isCurrentPageStarred READ isCurrentPageStarred NOTIFY starredPagesChanged)
    Q_PROPERTY(bool showSearchButton READ showSearchButton NOTIFY toolsChanged)
    Q_PROPERTY(bool showReviewItem READ showReviewItem NOTIFY toolsChanged)
    // The go-to-page field and the review field belong to the reader: their text stays between
    // two openings of their dialogs.
    Q_PROPERTY(
        QString goToPageText READ goToPageText WRITE setGoToPageText NOTIFY goToPageTextChanged)
    Q_PROPERTY(QString reviewText READ reviewText WRITE setReviewText NOTIFY reviewTextChanged)
    // The time left ("3j 25m") when the member's access to this book ends today, as the
    // collection last told the local row; empty otherwise.
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY timeLeftTextChanged)

public:
    static constexpr int kSampleLimit = 10;
    static constexpr int kTickMs = 1000;
    static constexpr int kSaveDelayMs = 2000;
    // A stay on a page is reported when it lasted more than this many whole seconds.
    static constexpr qint64 kReportAfterSeconds = 4;
    // A new row lets the member read for this long until the collection says otherwise.
    static constexpr qint64 kRowExpirySeconds = 604800;

    static const QString kTextNotFound;
    static const QString kTextLoading;
    static const QString kTextFailed;
    static const QString kTextConnection;
    static const QString kTextNotAPdf;
    // A download stopped by its size limit or its deadline.
    static const QString kTextTooLarge;
    static const QString kTextTooSlow;

    explicit BookReaderController(Navigator *navigator = nullptr, ReaderClock *clock = nullptr,
                                  const ReaderPeers *peers = nullptr, QObject *parent = nullptr);
    ~BookReaderController() override;

    void onInit() override;
    void onClose() override;

    // The route's argument; read from the navigator at onInit unless given before.
    void setRouteArgument(const QVariant &argument);
    // Where the PDFs go (the application's cache folder unless given).
    void setCacheFolder(const QString &folder) { m_cacheFolder = folder; }
    // How far a PDF download may go; unless given, what the book's page count allows.
    void setDownloadBounds(DownloadBounds bounds) { m_downloadBounds = bounds; }

    // The opening sequence, each step awaited before the next.
    QCoro::Task<> open();
    // Fetches the book, creates or updates its local row, reads the furthest page and asks the
    // collection to reload. False when a local-database error ends the opening here.
    QCoro::Task<bool> getBuku();
    // The path of the PDF, downloaded when the cache folder does not hold a readable one.
    virtual QCoro::Task<std::optional<QString>> downloadPdf();
    // This book's starred pages for the member, ascending; nothing on a database error.
    [[nodiscard]] std::optional<QList<int>> getStaredPages() const;
    // The furthest page of this book's row for the member; 1 without a row.
    [[nodiscard]] std::optional<int> getLastPageSeen(const QString &bookId) const;

    Q_INVOKABLE void onPageChanged(int page);
    Q_INVOKABLE void onStarChanged();
    Q_INVOKABLE void goToLastPageSeen();
    Q_INVOKABLE void showPageSearchDiaog();
    Q_INVOKABLE void review();
    // The search button: search mode, which is also full screen.
    Q_INVOKABLE void startSearch();
    // What the search toolbar tells its reader ("onChanged", "noResultFound", "Clear Text",
    // "Cancel Search", "Next Instance", "Previous Instance").
    Q_INVOKABLE void onSearchEvent(const QString &event);
    // A tap on the viewer at `fraction` of its width: zones of 1 : 2 : 1.
    Q_INVOKABLE void tapAt(double fraction);
    Q_INVOKABLE void toggleFullScreen();
    // Escape: leaves search mode, else full screen. False when there was nothing to leave.
    Q_INVOKABLE bool leaveModes();
    // The go-to-page field changed to `text`; returns (and keeps) its checked text.
    Q_INVOKABLE QString checkGoToPageText(const QString &text);
    // "Cari" (jump only) or the keyboard's submit (the page-changed callback, then the jump).
    // False when the field holds no page number: the dialog stays open.
    Q_INVOKABLE bool goToPageFromField(bool submitted);
    // "Coba Lagi" after a failed download.
    Q_INVOKABLE void retry();
    // The window is shown (true) or minimised / hidden (false).
    Q_INVOKABLE void setWindowShown(bool shown);

    [[nodiscard]] PdfViewerController *viewer() const { return m_viewer.get(); }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] std::optional<int> lastPageSeen() const { return m_lastPageSeen; }
    [[nodiscard]] int lastPageSeenOrOne() const { return m_lastPageSeen.value_or(1); }
    [[nodiscard]] bool isFullScreen() const { return m_isFullScreen; }
    [[nodiscard]] bool isSearching() const { return m_isSearching; }
    [[nodiscard]] bool isDownloading() const { return m_isDownloading; }
    [[nodiscard]] bool noSearchResult() const { return m_noSearchResult; }
    [[nodiscard]] bool isSample() const { return m_isSample; }
    [[nodiscard]] int sampleLimit() const { return kSampleLimit; }
    [[nodiscard]] double downloadProgress() const { return m_downloadProgress; }
    [[nodiscard]] bool bookNotFound() const { return m_bookNotFound; }
    [[nodiscard]] bool hasBook() const { return m_book.has_value(); }
    [[nodiscard]] const std::optional<ReaderBook> &book() const { return m_book; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString authorText() const;
    [[nodiscard]] QString pagesText() const;
    [[nodiscard]] bool hasPdf() const { return m_viewer->isReady(); }
    [[nodiscard]] QString loadError() const { return m_loadError; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QList<int> starredPages() const { return m_starredPages.value_or(QList<int>()); }
    [[nodiscard]] QVariantList starredPagesList() const;
    [[nodiscard]] bool isCurrentPageStarred() const;
    [[nodiscard]] bool showSearchButton() const { return !m_isSearching && !m_isSample; }
    [[nodiscard]] bool showReviewItem() const { return !m_isSample && offersReview(); }
    [[nodiscard]] QString goToPageText() const { return m_goToPageText; }
    void setGoToPageText(const QString &text);
    [[nodiscard]] QString reviewText() const { return m_reviewText; }
    void setReviewText(const QString &text);
    [[nodiscard]] QString memberId() const { return m_memberId; }
    // Where this book's PDF is (or will be) kept; empty when the book has no usable id.
    [[nodiscard]] QString bookPath() const { return m_bookPath; }
    // The id the review dialog asks about.
    [[nodiscard]] virtual QString reviewBookId() const = 0;
    // The page clock: time on the page on screen as of the last tick.
    [[nodiscard]] qint64 pageElapsedMs() const { return m_pageElapsedMs; }
    [[nodiscard]] bool isClockRunning() const;
    [[nodiscard]] QString timeLeftText() const { return m_timeLeftText; }

signals:
    void currentPageChanged();
    void lastPageSeenChanged();
    void isFullScreenChanged();
    void isSearchingChanged();
    void isDownloadingChanged();
    void noSearchResultChanged();
    void downloadProgressChanged();
    void bookNotFoundChanged();
    void bookChanged();
    void hasPdfChanged();
    void loadErrorChanged();
    void emptyTextChanged();
    void starredPagesChanged();
    void toolsChanged();
    void goToPageTextChanged();
    void reviewTextChanged();
    void timeLeftTextChanged();
    // The furthest page was written to the local row.
    void furthestPageSaved(int page);
    // A reading report went out for `page` (the page left) with `seconds` on it.
    void reportSent(int page, qint64 seconds);

protected:
    // The book of the route's "asset"; nothing when the server gave no record.
    virtual QCoro::Task<std::optional<ReaderBook>> fetchBook(QString asset) = 0;
    // Whether the route shows a sample.
    [[nodiscard]] virtual bool routeIsSample() const = 0;
    // The book id of the reading reports; nothing when this visit sends none.
    [[nodiscard]] virtual std::optional<QString> reportBookId() const = 0;
    [[nodiscard]] virtual QString goToPageDialog() const = 0;
    [[nodiscard]] virtual QString reviewDialog() const = 0;

    // Whether the menu offers "Beri Resensi" (a sample never does).
    [[nodiscard]] virtual bool offersReview() const { return true; }
    // What the viewer area says when there is no book to show.
    [[nodiscard]] virtual QString notFoundText() const { return kTextNotFound; }

    [[nodiscard]] QVariantMap routeArgument() const { return m_argument.toMap(); }
    [[nodiscard]] QVariant routeArgumentValue() const { return m_argument; }
    [[nodiscard]] ReaderClock *clock() const { return m_clock; }
    void setDownloading(bool on);
    void setBookNotFound(bool on);
    [[nodiscard]] QString routeText(const QString &key) const;

private:
    QCoro::Task<> afterDownload();
    QCoro::Task<> saveFurthestPage();
    void flushPendingSave();
    void sendReport(qint64 seconds, int page);
    void restartTick();
    void onTick();
    void setCurrentPage(int page);
    void setLastPageSeen(int page);
    void setFullScreen(bool on);
    void setSearching(bool on);
    void setNoSearchResult(bool on);
    void setDownloadProgress(double value);
    void updateTimeLeft();
    void setLoadError(const QString &text);
    void setStarredPages(std::optional<QList<int>> pages);
    [[nodiscard]] QString rowBookId() const;

    ReaderClock *m_clock;
    const ReaderPeers *m_peers;
    std::unique_ptr<PdfViewerController> m_viewer;
    std::unique_ptr<ClockTimer> m_tickTimer;
    std::unique_ptr<ClockTimer> m_saveTimer;
    QVariant m_argument;
    bool m_argumentGiven = false;
    QString m_cacheFolder;
    std::optional<DownloadBounds> m_downloadBounds;
    QString m_memberId;
    QString m_bookPath;

    std::optional<ReaderBook> m_book;
    int m_currentPage = 1;
    std::optional<int> m_lastPageSeen;
    bool m_isFullScreen = false;
    bool m_isSearching = false;
    bool m_isDownloading = false;
    bool m_noSearchResult = false;
    bool m_isSample = false;
    double m_downloadProgress = 0;
    bool m_bookNotFound = false;
    QString m_loadError;
    std::optional<QList<int>> m_starredPages;
    QString m_goToPageText;
    QString m_reviewText;
    // The book's local row as the opening found it.
    std::optional<ModelBukuSql> m_row;
    QString m_timeLeftText;
    bool m_opening = false;

    // Page clock, on the steady clock: when the page on screen was reached (moved on by the
    // time the window was away), and the time on it as of the last tick.
    qint64 m_pageStartedMs = 0;
    qint64 m_pageElapsedMs = 0;
    bool m_clockStarted = false;
    bool m_windowShown = true;
    qint64 m_hiddenSinceMs = 0;
};
