/*
 * Ties the document, the rendered-page cache, the thumbnails and the book search together for the
 * QML view. setSource() resets what depends on the document in order: search, page labels, caches,
 * then layout. Zoom, viewport, fit and tint changes go through relayout(), which bumps
 * layoutRevision and points the page cache at the current page, sizing pages with pixelSizeFor();
 * page moves through jumpToPage() refocus the cache the same way. Search batches arrive tagged
 * with an id, and only those of the latest search reach the result object, whose current hit
 * drives page jumps and highlight revisions.
 */
#include "reader/pdf_viewer_controller.h"

#include "reader/pdf_engine.h"
#include "reader/reader_log.h"

#include <QPdfSelection>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The text layer may give one rectangle per glyph: the glyphs of one line become one mark.
QList<QRectF> mergedLines(const QList<QPolygonF> &polygons) {
    QList<QRectF> rects;
    for (const QPolygonF &p : polygons)
        rects.append(p.boundingRect());
    // Sorted top to bottom, then left to right, so that each rectangle is compared with the line
    // rectangle built just before it.
    std::sort(rects.begin(), rects.end(), [](const QRectF &a, const QRectF &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    QList<QRectF> lines;
    for (const QRectF &r : std::as_const(rects)) {
        if (!lines.isEmpty()) {
            QRectF &last = lines.last();
            const qreal overlap =
                std::min(last.bottom(), r.bottom()) - std::max(last.top(), r.top());
            // Same line: vertical overlap above half the shorter height; near: a gap at most the
            // taller height. Glyphs at top 100 and 102, both 10 high, overlap by 8 > 5, and one
            // starting 6 points past the last's right edge is within 10, so they join one mark.
            const bool sameLine = overlap > 0.5 * std::min(last.height(), r.height());
            const bool near = r.left() <= last.right() + std::max(last.height(), r.height());
            if (sameLine && near) {
                last = last.united(r);
                continue;
            }
        }
        lines.append(r);
    }
    return lines;
}

} // namespace

PdfViewerController::PdfViewerController(QObject *parent)
    : QObject(parent)
    , m_document(std::make_shared<QPdfDocument>()) {
    connect(&m_search, &BookSearchEngine::hitsFound, this, &PdfViewerController::onHits);
    // The finished flag is dropped; onSearchFinished() only needs the id.
    connect(&m_search, &BookSearchEngine::finished, this,
            [this](quint64 id, bool) { onSearchFinished(id); });
}

PdfViewerController::~PdfViewerController() = default;

bool PdfViewerController::setSource(const QString &pdfPath) {
    return setSource(pdfPath, nullptr);
}

bool PdfViewerController::setSource(const QString &pdfPath,
                                    std::shared_ptr<QPdfDocument> document) {
    // The old search works on the old document, so it stops before that document is closed.
    clearSearch();
    m_document->close();
    m_source.clear();
    m_pageCount = 0;
    // An empty path is a successful close; any other path must load with at least one page.
    bool ok = pdfPath.isEmpty();
    if (!pdfPath.isEmpty()) {
        // A document handed over is used only if it lives on this thread and has loaded; otherwise
        // the file is loaded here again.
        if (document && document->thread() == thread() &&
            document->status() == QPdfDocument::Status::Ready) {
            m_document = std::move(document);
            ok = m_document->pageCount() > 0;
        } else {
            m_document = std::make_shared<QPdfDocument>();
            ok = m_document->load(pdfPath) == QPdfDocument::Error::None &&
                 m_document->pageCount() > 0;
        }
        if (ok) {
            m_source = pdfPath;
            m_pageCount = m_document->pageCount();
        } else {
            qCInfo(lcReader) << "The viewer cannot open the book";
            // On failure m_source stays empty and m_pageCount 0, so the steps below set the caches
            // and the search to no document.
            m_document->close();
        }
    }
    // Read before the text is read ahead: both wait for the same PDF engine.
    readPageLabels();
    m_pages.setDocument(m_source, m_pageCount);
    m_thumbnails.clear();
    m_search.setDocument(m_source);
    // The text is read ahead while the member reads, so that a search rarely waits for it.
    if (ok && !m_source.isEmpty())
        m_search.warmUp();
    // The member stays on the same page number when the new book is long enough: page 40 in a
    // 30-page book becomes 30, and with no pages it becomes 1.
    m_currentPage = std::clamp(m_currentPage, 1, std::max(1, m_pageCount));
    emit sourceChanged();
    relayout();
    return ok;
}

void PdfViewerController::readPageLabels() {
    m_labels.clear();
    bool differs = false;
    QStringList labels;
    labels.reserve(m_pageCount);
    const PdfEngine::Alone alone;
    for (int i = 0; i < m_pageCount; ++i) {
        labels.append(m_document->pageLabel(i).trimmed());
        // Labels are kept only if a non-empty one differs from its page number: "1"…"N" or all
        // empty leave m_labels empty, while "i", "ii", "1"… keep the whole list.
        differs = differs || (!labels.last().isEmpty() && labels.last() != QString::number(i + 1));
    }
    if (differs)
        m_labels = std::move(labels);
}

QString PdfViewerController::pageLabel(int page) const {
    // Out-of-range pages and books without labels both give an empty string.
    if (page < 1 || page > m_labels.size())
        return {};
    return m_labels.at(page - 1);
}

void PdfViewerController::setTint(PageTint tint) {
    if (tint == m_pages.tint())
        return;
    m_pages.setTint(tint);
    // The thumbnails are drawn again in the new colours; the cells on screen ask for them.
    m_thumbnails.clear();
    relayout();
}

void PdfViewerController::jumpToPage(int page) {
    if (m_pageCount < 1)
        return;
    // Clamped first, so nextPage() on the last page does nothing and the signals fire only on a
    // real move.
    page = std::clamp(page, 1, m_pageCount);
    if (page == m_currentPage)
        return;
    // The direction tells the cache which side to render ahead on.
    m_forward = page > m_currentPage;
    m_currentPage = page;
    refocusCache();
    emit currentPageChanged();
    emit pageChanged(page);
}

void PdfViewerController::nextPage() {
    jumpToPage(m_currentPage + 1);
}

void PdfViewerController::previousPage() {
    jumpToPage(m_currentPage - 1);
}

void PdfViewerController::setZoom(qreal zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // qFuzzyCompare is sound here because the zoom is never near 0; its minimum is 0.5.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    emit zoomChanged();
    relayout();
}

void PdfViewerController::setFitWidth(bool fitWidth) {
    if (fitWidth == m_fitWidth)
        return;
    m_fitWidth = fitWidth;
    relayout();
}

QString PdfViewerController::pageText(int page) {
    if (page < 1 || page > m_pageCount)
        return {};
    return m_document->getAllText(page - 1).text();
}

QString PdfViewerController::printedPageLabel(int page) {
    // Read once when the book opens: asking the document again would wait on the engine's
    // lock behind the search.
    return pageLabel(page);
}

QSizeF PdfViewerController::pagePointSize(int page) const {
    if (page < 1 || page > m_pageCount)
        return {};
    return m_document->pagePointSize(page - 1);
}

void PdfViewerController::setViewport(qreal width, qreal height, qreal devicePixelRatio) {
    const QSizeF viewport(width, height);
    if (viewport == m_viewport && qFuzzyCompare(devicePixelRatio, m_dpr))
        return;
    m_viewport = viewport;
    // A zero or negative ratio falls back to 1.
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    relayout();
}

void PdfViewerController::relayout() {
    ++m_layoutRevision;
    emit layoutChanged();
    refocusCache();
}

QSizeF PdfViewerController::displaySizeFor(int page) const {
    const QSizeF points = pagePointSize(page);
    if (points.isEmpty() || m_viewport.isEmpty())
        return {};
    // Fit width: a 600×800-point page in a 300-wide view at zoom 2 gives 300×400 times 2, 600×800.
    // Fitted whole in a 300×300 view, the same page gives 225×300 times the zoom.
    if (m_fitWidth)
        return points * (m_viewport.width() / points.width()) * m_zoom;
    return points.scaled(m_viewport, Qt::KeepAspectRatio) * m_zoom;
}

QSize PdfViewerController::pixelSizeFor(int page) const {
    const QSizeF size = displaySizeFor(page) * m_dpr;
    // Rounded to whole device pixels; with no viewport or page the size is 0×0, which the page
    // items treat as no planned size.
    return {int(std::lround(size.width())), int(std::lround(size.height()))};
}

void PdfViewerController::refocusCache() {
    if (m_pageCount < 1 || m_viewport.isEmpty())
        return;
    // The cache counts pages from 0, so the lambda adds 1 before calling the 1-based
    // pixelSizeFor().
    m_pages.setFocus(
        m_currentPage - 1, [this](int page) { return pixelSizeFor(page + 1); }, m_forward);
}

PdfTextSearchResult *PdfViewerController::searchText(const QString &query) {
    clearSearch();
    m_result = new PdfTextSearchResult(query, this);
    connect(m_result, &PdfTextSearchResult::currentHitChanged, this,
            &PdfViewerController::followCurrentHit);
    // A result cleared from the view with clear() tears the search down here, which stops the
    // engine and drops the highlights.
    connect(m_result, &PdfTextSearchResult::changed, this, [this] {
        if (m_result && m_result->isCleared())
            clearSearch();
    });
    if (m_source.isEmpty()) {
        // With no book, the empty result completes at once.
        m_result->setCompleted();
    } else {
        // The id tags this search's batches; onHits() and onSearchFinished() drop any with another
        // id.
        m_searchId = m_search.search(query);
    }
    emit searchResultChanged();
    return m_result;
}

void PdfViewerController::clearSearch() {
    m_search.cancel();
    m_searchId = 0;
    m_hitRects.clear();
    if (m_result) {
        PdfTextSearchResult *old = m_result;
        m_result = nullptr;
        // Disconnected before clear() so that its changed() does not re-enter clearSearch();
        // deleted later because clearSearch() may be running inside that result's own changed()
        // handler.
        old->disconnect(this);
        if (!old->isCleared())
            old->clear();
        old->deleteLater();
        emit searchResultChanged();
    }
    // Bumped even when no result existed, so views re-read and drop any stale marks.
    ++m_highlightRevision;
    emit highlightsChanged();
}

void PdfViewerController::onHits(quint64 id, const QList<TextHit> &hits) {
    if (id != m_searchId || !m_result)
        return;
    m_result->addHits(hits);
    ++m_highlightRevision;
    emit highlightsChanged();
}

void PdfViewerController::onSearchFinished(quint64 id) {
    if (id != m_searchId || !m_result)
        return;
    m_result->setCompleted();
}

void PdfViewerController::followCurrentHit() {
    if (!m_result || !m_result->hasResult())
        return;
    // Hit pages are 0-based, jumpToPage() pages 1-based.
    jumpToPage(m_result->currentHit().page + 1);
    // Bumped even when the page stays the same, so the current mark moves within the page.
    ++m_highlightRevision;
    emit highlightsChanged();
}

QVariantList PdfViewerController::highlightsFor(int page) {
    QVariantList out;
    if (!m_result || page < 1 || page > m_pageCount)
        return out;
    const QSizeF points = pagePointSize(page);
    if (points.isEmpty())
        return out;
    const QList<TextHit> &hits = m_result->hits();
    // Hits are in page order: find this page's run.
    const auto first = std::lower_bound(hits.begin(), hits.end(), page - 1,
                                        [](const TextHit &h, int p) { return h.page < p; });
    // The 0-based index of the current hit; -1 before the first hit.
    const int current = m_result->currentInstanceIndex() - 1;
    for (auto it = first; it != hits.end() && it->page == page - 1; ++it) {
        const int index = int(it - hits.begin());
        // Rectangles are computed once per hit and kept by its index until the search is cleared;
        // the indices hold because hits are only ever appended.
        auto rects = m_hitRects.find(index);
        if (rects == m_hitRects.end()) {
            QList<QRectF> fractions;
            const QPdfSelection selection =
                m_document->getSelectionAtIndex(it->page, it->start, it->length);
            // Points become fractions of the page, so the view can scale them to any display size:
            // x 60 on a 600-point-wide page gives 0.1.
            for (const QRectF &r : mergedLines(selection.bounds())) {
                fractions.append({r.x() / points.width(), r.y() / points.height(),
                                  r.width() / points.width(), r.height() / points.height()});
            }
            rects = m_hitRects.insert(index, fractions);
        }
        for (const QRectF &r : *rects) {
            out.append(QVariantMap{{QStringLiteral("x"), r.x()},
                                   {QStringLiteral("y"), r.y()},
                                   {QStringLiteral("width"), r.width()},
                                   {QStringLiteral("height"), r.height()},
                                   {QStringLiteral("current"), index == current}});
        }
    }
    return out;
}
