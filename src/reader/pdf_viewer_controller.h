#pragma once

#include "reader/book_search_engine.h"
#include "reader/page_cache.h"
#include "reader/page_tint.h"
#include "reader/pdf_search_result.h"
#include "reader/thumbnail_cache.h"

#include <QHash>
#include <QPdfDocument>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The reader's PDF viewer, without its pixels: the document, the page on screen, page turns and
// jumps, the rendered-page cache and text search with its highlights. The QML view shows
// `currentPage` one page at a time and reports the member's swipes with showPage(); every change
// of the page on screen, whoever made it, is announced once by pageChanged().
class PdfViewerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader makes its viewer")
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY sourceChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY sourceChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(PdfTextSearchResult *searchResult READ searchResult NOTIFY searchResultChanged)
    // Bumped whenever the highlights of some page change; views re-read highlightsFor().
    Q_PROPERTY(int highlightRevision READ highlightRevision NOTIFY highlightsChanged)
    // Bumped whenever the size of the pages on screen changes (view size, zoom, document).
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutChanged)
    // Pages are fitted to the view's width (read by scrolling) instead of fitted whole.
    Q_PROPERTY(bool fitWidth READ fitWidth WRITE setFitWidth NOTIFY layoutChanged)
    Q_PROPERTY(ThumbnailCache *thumbnails READ thumbnails CONSTANT)

public:
    static constexpr qreal kMinZoom = 0.5;
    static constexpr qreal kMaxZoom = 4.0;
    static constexpr qreal kZoomStep = 1.25;

    explicit PdfViewerController(QObject *parent = nullptr);
    ~PdfViewerController() override;

    // Opens the PDF; false when it cannot be read as one. An empty path closes the document.
    Q_INVOKABLE bool setSource(const QString &pdfPath);
    // Shows the PDF at `pdfPath` from `document`, already loaded from it (off this thread, so
    // that a large book is not parsed a second time here) and living in this thread; opens the
    // file itself when no document is given. False when it cannot be read.
    bool setSource(const QString &pdfPath, std::shared_ptr<QPdfDocument> document);
    [[nodiscard]] QString source() const { return m_source; }
    // The open document (an empty one while none is open).
    [[nodiscard]] const QPdfDocument *document() const { return m_document.get(); }
    // The same, for the models Qt builds over a document (they take it non-const).
    [[nodiscard]] QPdfDocument *document() { return m_document.get(); }
    [[nodiscard]] bool isReady() const { return m_pageCount > 0; }
    [[nodiscard]] int pageCount() const { return m_pageCount; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }

    // Moves to a page (1-based), kept within the document.
    Q_INVOKABLE void jumpToPage(int page);
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void firstPage() { jumpToPage(1); }
    Q_INVOKABLE void lastPage() { jumpToPage(m_pageCount); }
    // The view reports the page the member swiped to.
    Q_INVOKABLE void showPage(int page) { jumpToPage(page); }

    // The page's printed number (1-based page), or empty when the book gives none. A book
    // whose printed numbers are all the plain ones has none.
    [[nodiscard]] QString pageLabel(int page) const;
    // The printed number of every page, or none when the book gives only the plain numbers.
    [[nodiscard]] const QStringList &pageLabels() const { return m_labels; }

    // The colouring of the rendered pages; a change renders the pages on screen again.
    void setTint(PageTint tint);
    [[nodiscard]] PageTint tint() const { return m_pages.tint(); }

    [[nodiscard]] qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    Q_INVOKABLE void zoomIn() { setZoom(m_zoom * kZoomStep); }
    Q_INVOKABLE void zoomOut() { setZoom(m_zoom / kZoomStep); }
    [[nodiscard]] bool fitWidth() const { return m_fitWidth; }
    void setFitWidth(bool fitWidth);

    // Starts a search of the whole book; the result grows as hits are found, and the viewer
    // moves to the first one. The previous search stops.
    Q_INVOKABLE PdfTextSearchResult *searchText(const QString &query);
    [[nodiscard]] PdfTextSearchResult *searchResult() const { return m_result; }
    // Forgets the search and its highlights.
    Q_INVOKABLE void clearSearch();

    // The highlights of a page (1-based) as fractions of the page's size: a list of maps with
    // x, y, width, height and current (the current hit). Computed only for the pages a view
    // asks about, which are the pages on screen.
    Q_INVOKABLE QVariantList highlightsFor(int page);
    [[nodiscard]] int highlightRevision() const { return m_highlightRevision; }
    [[nodiscard]] int layoutRevision() const { return m_layoutRevision; }

    // Size of a page (1-based) in points; empty for a page the document does not have.
    Q_INVOKABLE QSizeF pagePointSize(int page) const;
    // The view's size in logical pixels and its device pixel ratio: pages are rendered to fit.
    Q_INVOKABLE void setViewport(qreal width, qreal height, qreal devicePixelRatio);
    // Pixel size at which a page (1-based) is rendered: the page fitted into the view (or to its
    // width), times the zoom and the device pixel ratio.
    [[nodiscard]] QSize pixelSizeFor(int page) const;
    // The fitted size of a page in logical pixels, zoom included.
    Q_INVOKABLE QSizeF displaySizeFor(int page) const;

    // The text of a page (1-based) as the PDF gives it; empty outside the document.
    [[nodiscard]] QString pageText(int page);
    // The number printed on a page (1-based), when the PDF names its pages; else empty.
    [[nodiscard]] QString printedPageLabel(int page);

    [[nodiscard]] PageCache *pageCache() { return &m_pages; }
    [[nodiscard]] ThumbnailCache *thumbnails() { return &m_thumbnails; }
    [[nodiscard]] BookSearchEngine *searchEngine() { return &m_search; }

signals:
    void sourceChanged();
    void currentPageChanged();
    // The page-changed callback: the page on screen is now `page` (1-based).
    void pageChanged(int page);
    void zoomChanged();
    void searchResultChanged();
    void highlightsChanged();
    void layoutChanged();

private:
    void refocusCache();
    void relayout();
    void readPageLabels();
    void onHits(quint64 id, const QList<TextHit> &hits);
    void onSearchFinished(quint64 id);
    void followCurrentHit();

    // Never null; an empty document while none is open.
    std::shared_ptr<QPdfDocument> m_document;
    PageCache m_pages;
    ThumbnailCache m_thumbnails{&m_pages};
    BookSearchEngine m_search;
    QString m_source;
    int m_pageCount = 0;
    // The printed number of each page, or empty when they are all the plain numbers.
    QStringList m_labels;
    int m_currentPage = 1;
    qreal m_zoom = 1.0;
    bool m_fitWidth = false;
    // The member last moved towards the end of the book: the pages after are rendered first.
    bool m_forward = true;
    QSizeF m_viewport;
    qreal m_dpr = 1.0;
    QPointer<PdfTextSearchResult> m_result;
    quint64 m_searchId = 0;
    int m_highlightRevision = 0;
    int m_layoutRevision = 0;
    // Hit rectangles per hit index, as fractions of their page.
    QHash<int, QList<QRectF>> m_hitRects;
};
