#pragma once

#include "presentation/reader/book_contents.h"
#include "presentation/reader/go_to_page_field.h"
#include "presentation/reader/jump_history.h"
#include "presentation/reader/opened_book.h"
#include "presentation/reader/page_clock.h"
#include "presentation/reader/read_aloud.h"
#include "presentation/reader/reader_book.h"
#include "presentation/reader/reader_modes.h"
#include "presentation/reader/reader_panels.h"
#include "presentation/reader/reader_view.h"
#include "presentation/reader/reading_look.h"
#include "presentation/reader/review_draft.h"
#include "presentation/reader/search_hits.h"
#include "presentation/reader/starred_pages.h"
#include "reader/page_text.h"
#include "reader/pdf_viewer_controller.h"
#include "reader/reader_clock.h"
#include "shell/controller.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// What every reader of a book shares: the opening sequence (the book, its PDF, its local row,
// the furthest page, the starred pages), the viewer with the page on screen, and the furthest
// page, saved 2 seconds after it is reached. The rest is in parts, each with one job: the book
// (`book`), the page clock and its reports (`clock`), the starred pages (`stars`), full screen,
// search mode and the tap zones (`modes`), the go-to-page field (`goToPage`), the review
// (`review`), the places left by jumps (`jumps`), the book's contents (`contents`), the page
// colouring (`look`), how the pages are laid out (`view`), the list of search hits (`hits`), the
// thumbnail and hit panels
// (`panels`), the page's text for screen readers (`pageText`) and reading it aloud
// (`readAloud`). The readers differ in where the book comes from, under which id the reports go
// and whether the route is a sample.
class BookReaderController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A route makes its reader")
    Q_PROPERTY(PdfViewerController *viewer READ viewer CONSTANT)
    Q_PROPERTY(OpenedBook *book READ book CONSTANT)
    Q_PROPERTY(PageClock *clock READ clock CONSTANT)
    Q_PROPERTY(StarredPages *stars READ stars CONSTANT)
    Q_PROPERTY(ReaderModes *modes READ modes CONSTANT)
    Q_PROPERTY(GoToPageField *goToPage READ goToPage CONSTANT)
    Q_PROPERTY(ReviewDraft *review READ review CONSTANT)
    Q_PROPERTY(JumpHistory *jumps READ jumps CONSTANT)
    Q_PROPERTY(BookContents *contents READ contents CONSTANT)
    Q_PROPERTY(ReadingLook *look READ look CONSTANT)
    Q_PROPERTY(ReaderView *view READ view CONSTANT)
    Q_PROPERTY(SearchHits *hits READ hits CONSTANT)
    Q_PROPERTY(ReaderPanels *panels READ panels CONSTANT)
    Q_PROPERTY(PageText *pageText READ pageText CONSTANT)
    Q_PROPERTY(ReadAloud *readAloud READ readAloud CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int lastPageSeen READ lastPageSeenOrOne NOTIFY lastPageSeenChanged)
    // The page number under the page: the plain number, or with the book's printed number
    // first when it differs ("xii (12 / 500)").
    Q_PROPERTY(QString pageCounterText READ pageCounterText NOTIFY pageCounterTextChanged)
    // The PDF is open in the viewer.
    Q_PROPERTY(bool hasPdf READ hasPdf NOTIFY hasPdfChanged)

public:
    static constexpr int kSaveDelayMs = 2000;

    explicit BookReaderController(Navigator *navigator = nullptr, ReaderClock *clock = nullptr,
                                  QObject *parent = nullptr);
    ~BookReaderController() override;

    void onInit() override;
    void onClose() override;

    // The route's argument; read from the navigator at onInit unless given before.
    void setRouteArgument(const QVariant &argument);
    // Where the PDFs go (the application's cache folder unless given).
    void setCacheFolder(const QString &folder) { m_book->setCacheFolder(folder); }

    // The opening sequence, each step awaited before the next.
    QCoro::Task<> open();
    // Fetches the book, creates or updates its local row, reads the furthest page and tells the
    // other screens. False when a local-database error ends the opening here.
    QCoro::Task<bool> getBuku();
    // The path of the PDF, downloaded when the cache folder does not hold a readable one.
    virtual QCoro::Task<std::optional<QString>> downloadPdf();

    Q_INVOKABLE void onPageChanged(int page);
    Q_INVOKABLE void goToLastPageSeen();
    // "Coba Lagi" after a failed download.
    Q_INVOKABLE void retry();
    // The button of the dialog that says the access ended: the reader closes.
    Q_INVOKABLE void leaveEndedBook();

    [[nodiscard]] PdfViewerController *viewer() const { return m_viewer.get(); }
    [[nodiscard]] OpenedBook *book() const { return m_book.get(); }
    [[nodiscard]] PageClock *clock() const { return m_pageClock.get(); }
    [[nodiscard]] StarredPages *stars() const { return m_stars.get(); }
    [[nodiscard]] ReaderModes *modes() const { return m_modes.get(); }
    [[nodiscard]] GoToPageField *goToPage() const { return m_goToPage.get(); }
    [[nodiscard]] ReviewDraft *review() const { return m_review.get(); }
    [[nodiscard]] JumpHistory *jumps() const { return m_jumps.get(); }
    [[nodiscard]] BookContents *contents() const { return m_contents.get(); }
    [[nodiscard]] ReadingLook *look() const { return m_look.get(); }
    [[nodiscard]] ReaderView *view() const { return m_view.get(); }
    [[nodiscard]] QString pageCounterText() const;
    [[nodiscard]] SearchHits *hits() const { return m_hits.get(); }
    [[nodiscard]] ReaderPanels *panels() const { return m_panels.get(); }
    [[nodiscard]] PageText *pageText() const { return m_pageText.get(); }
    [[nodiscard]] ReadAloud *readAloud() const { return m_readAloud.get(); }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] std::optional<int> lastPageSeen() const { return m_lastPageSeen; }
    [[nodiscard]] int lastPageSeenOrOne() const { return m_lastPageSeen.value_or(1); }
    [[nodiscard]] bool hasPdf() const { return m_viewer->isReady(); }
    // The id the review dialog asks about.
    [[nodiscard]] virtual QString reviewBookId() const = 0;

signals:
    void currentPageChanged();
    void pageCounterTextChanged();
    void lastPageSeenChanged();
    void hasPdfChanged();
    // The furthest page was written to the local row.
    void furthestPageSaved(int page);

protected:
    // The book of the route's "asset"; nothing when the server gave no record.
    virtual QCoro::Task<std::optional<ReaderBook>> fetchBook(QString asset) = 0;
    // Whether the route shows a sample.
    [[nodiscard]] virtual bool routeIsSample() const = 0;
    // The book id of the reading reports; nothing when this visit sends none.
    [[nodiscard]] virtual std::optional<QString> reportBookId() const = 0;
    // No record came for the route's book: tells the member; true goes on to the file (which
    // then says the book is not found), false ends the opening here.
    virtual bool noRecord();

    [[nodiscard]] QVariantMap routeArgument() const { return m_argument.toMap(); }
    [[nodiscard]] QVariant routeArgumentValue() const { return m_argument; }
    [[nodiscard]] QString routeText(const QString &key) const;

private:
    // The retry after a failed opening: the whole opening without a record, else the file.
    QCoro::Task<> retryTask();
    void showPdf(const std::optional<QString> &pdf);
    void afterDownload();
    void saveFurthestPage();
    void flushPendingSave();
    void onAccessRanOut();
    void setCurrentPage(int page);
    void setLastPageSeen(int page);

    // Declared before the parts that use them, so that the parts go first.
    ReaderClock *m_time;
    std::unique_ptr<PdfViewerController> m_viewer;
    std::unique_ptr<OpenedBook> m_book;
    std::unique_ptr<PageClock> m_pageClock;
    std::unique_ptr<StarredPages> m_stars;
    std::unique_ptr<ReaderModes> m_modes;
    std::unique_ptr<GoToPageField> m_goToPage;
    std::unique_ptr<ReviewDraft> m_review;
    std::unique_ptr<JumpHistory> m_jumps;
    std::unique_ptr<BookContents> m_contents;
    std::unique_ptr<ReadingLook> m_look;
    std::unique_ptr<ReaderView> m_view;
    std::unique_ptr<SearchHits> m_hits;
    std::unique_ptr<ReaderPanels> m_panels;
    std::unique_ptr<PageText> m_pageText;
    std::unique_ptr<ReadAloud> m_readAloud;
    std::unique_ptr<ClockTimer> m_saveTimer;
    QVariant m_argument;
    bool m_argumentGiven = false;
    int m_currentPage = 1;
    std::optional<int> m_lastPageSeen;
    bool m_opening = false;
    // The route closed (or the access ran out): nothing starts any more.
    bool m_closed = false;
};
