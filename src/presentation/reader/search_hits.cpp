/*
 * Presents the viewer's current text search as a list model, one row per hit. followSearch swaps
 * in a new search result and resets the rows. takeNewHits grows or resets the rows as the result
 * changes, and mirrors the result's 1-based current instance as a 0-based row. data builds each
 * row from the page's text and name, read through two caches that empty when the viewer's source
 * changes. The last query is kept per member and book in the LastQueries memory given to
 * setMemory.
 */
#include "presentation/reader/search_hits.h"

#include "presentation/reader/hit_snippet.h"
#include "reader/pdf_viewer_controller.h"
#include "session/last_queries.h"

using namespace Qt::StringLiterals;

SearchHits::SearchHits(PdfViewerController *viewer, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewer(viewer) {
    connect(viewer, &PdfViewerController::searchResultChanged, this, &SearchHits::followSearch);
    connect(viewer, &PdfViewerController::sourceChanged, this, [this] {
        // Both caches are keyed by page number only, so entries from the previous document would
        // be read for the new one.
        m_pageTexts.clear();
        m_pageNames.clear();
    });
}

void SearchHits::setMemory(LastQueries *memory, const QString &member, const QString &book) {
    m_memory = memory;
    m_member = member;
    m_book = book;
    const QString kept = m_memory ? m_memory->of(member, book) : QString();
    // Only a kept query that differs emits, so setting the same member and book again stays quiet.
    if (kept != m_lastQuery) {
        m_lastQuery = kept;
        emit lastQueryChanged();
    }
}

void SearchHits::followSearch() {
    PdfTextSearchResult *result = m_viewer ? m_viewer->searchResult() : nullptr;
    if (result == m_result)
        return;
    // Keeps the old result's changed signal from reaching takeNewHits.
    if (m_result)
        m_result->disconnect(this);
    beginResetModel();
    m_result = result;
    // Rows drop to zero inside the reset; takeNewHits then inserts the new result's hits as rows.
    m_rows = 0;
    endResetModel();
    m_currentRow = -1;
    emit currentRowChanged();
    if (m_result) {
        connect(m_result, &PdfTextSearchResult::changed, this, &SearchHits::takeNewHits);
        const QString query = m_result->query();
        // Blank queries and repeats of the last query are neither stored nor announced.
        if (!query.trimmed().isEmpty() && query != m_lastQuery) {
            m_lastQuery = query;
            if (m_memory)
                m_memory->keep(m_member, m_book, query);
            emit lastQueryChanged();
        }
    }
    takeNewHits();
    emit countChanged();
}

void SearchHits::takeNewHits() {
    if (!m_result)
        return;
    const int total = m_result->totalInstanceCount();
    if (total < m_rows) { // the result was cleared
        beginResetModel();
        m_rows = total;
        endResetModel();
        emit countChanged();
    } else if (total > m_rows) {
        // Rows are only ever appended: with 3 rows and a total of 7, rows 3 to 6 are inserted.
        beginInsertRows({}, m_rows, total - 1);
        m_rows = total;
        endInsertRows();
        emit countChanged();
    }
    // Instance 1 becomes row 0, and an index of 0 becomes -1, the row meaning no current hit.
    setCurrentRow(m_result->currentInstanceIndex() - 1);
}

void SearchHits::setCurrentRow(int row) {
    if (row == m_currentRow)
        return;
    const int old = m_currentRow;
    m_currentRow = row;
    // Both the old and the new row repaint their CurrentRole; -1 and rows past the end are
    // skipped.
    for (int r : {old, row})
        if (r >= 0 && r < m_rows)
            emit dataChanged(index(r), index(r), {CurrentRole});
    emit currentRowChanged();
}

void SearchHits::activate(int row) {
    if (m_result && row >= 0 && row < m_rows)
        m_result->setCurrentInstance(row + 1);
}

int SearchHits::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QString SearchHits::countText() const {
    return m_result ? QString(QString::number(m_rows) + u" hasil"_s) : QString();
}

QString SearchHits::pageTextOf(int page) const {
    if (QString *text = m_pageTexts.object(page))
        return *text;
    const QString text = m_viewer ? m_viewer->pageText(page) : QString();
    // QCache takes ownership of the inserted copy, so the local text is returned instead.
    m_pageTexts.insert(page, new QString(text));
    return text;
}

QString SearchHits::pageNameOf(int page) const {
    if (auto it = m_pageNames.constFind(page); it != m_pageNames.cend())
        return *it;
    const QString number = QString::number(page);
    QString label = m_viewer ? m_viewer->printedPageLabel(page).trimmed() : QString();
    // A label is shown only where it tells more than the page's place in the file.
    const QString name = u"Halaman "_s + (label.isEmpty() ? number : label);
    // Names are never evicted; this hash empties only when the viewer's source changes.
    m_pageNames.insert(page, name);
    return name;
}

QVariant SearchHits::data(const QModelIndex &index, int role) const {
    // Also checks the result's own count, since the hits can fall below m_rows before takeNewHits
    // runs.
    if (!m_result || !index.isValid() || index.row() >= m_rows ||
        index.row() >= m_result->totalInstanceCount())
        return {};
    const TextHit hit = m_result->hits().at(index.row());
    // Hits count pages from 0, while the roles, the caches and the viewer calls use 1-based pages:
    // hit.page 0 is page 1.
    const int page = hit.page + 1;
    switch (role) {
    case PageRole:
        return page;
    case PageTextRole:
        return pageNameOf(page);
    case SnippetRole:
        return HitSnippet::styled(pageTextOf(page), hit.start, hit.length);
    case AccessibleTextRole:
        return QString(pageNameOf(page) + u": "_s +
                       HitSnippet::plain(pageTextOf(page), hit.start, hit.length));
    case CurrentRole:
        return index.row() == m_currentRow;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchHits::roleNames() const {
    return {{PageRole, "page"},
            {PageTextRole, "pageText"},
            {SnippetRole, "snippet"},
            {AccessibleTextRole, "accessibleText"},
            {CurrentRole, "current"}};
}
