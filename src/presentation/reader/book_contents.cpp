#include "presentation/reader/book_contents.h"

#include "presentation/reader/jump_history.h"
#include "reader/pdf_viewer_controller.h"

#include <QPdfBookmarkModel>

#include <algorithm>

namespace {

// Depth first, so that the list reads like the printed contents.
void flatten(const QAbstractItemModel &model, const QModelIndex &parent, int level, int pageCount,
             QList<BookContents::Entry> &out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString title =
            model.data(index, int(QPdfBookmarkModel::Role::Title)).toString().simplified();
        bool ok = false;
        const int page = model.data(index, int(QPdfBookmarkModel::Role::Page)).toInt(&ok);
        // An entry that points nowhere in this book is of no use to jump by; its children may be.
        if (ok && page >= 0 && page < pageCount && !title.isEmpty())
            out.append({title, level, page + 1});
        flatten(model, index, level + 1, pageCount, out);
    }
}

} // namespace

BookContents::BookContents(PdfViewerController *viewer, JumpHistory *jumps, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewer(viewer)
    , m_jumps(jumps) {
    if (m_viewer) {
        connect(m_viewer, &PdfViewerController::sourceChanged, this, &BookContents::reload);
        connect(m_viewer, &PdfViewerController::currentPageChanged, this,
                &BookContents::followPage);
    }
    reload();
}

void BookContents::reload() {
    QList<Entry> entries;
    if (m_viewer && m_viewer->isReady()) {
        // The model reads the whole outline when it is given a loaded document; it is only
        // needed for that moment.
        QPdfBookmarkModel outline;
        outline.setDocument(m_viewer->document());
        flatten(outline, {}, 0, m_viewer->pageCount(), entries);
    }
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = std::move(entries);
    m_currentIndex = -1;
    endResetModel();
    if (countChanges)
        emit countChanged();
    followPage();
}

void BookContents::followPage() {
    const int page = m_viewer ? m_viewer->currentPage() : 1;
    // Entries need not be in page order (an appendix listed first): the last one in reading
    // order that starts on or before the page, and failing that none.
    int current = -1;
    int best = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const int start = m_entries.at(i).page;
        if (start <= page && start >= best) {
            best = start;
            current = i;
        }
    }
    if (current == m_currentIndex)
        return;
    const int old = m_currentIndex;
    m_currentIndex = current;
    for (int row : {old, current})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {CurrentRole});
    emit currentIndexChanged();
}

void BookContents::open() {
    if (m_isOpen)
        return;
    m_isOpen = true;
    emit isOpenChanged();
}

void BookContents::close() {
    if (!m_isOpen)
        return;
    m_isOpen = false;
    emit isOpenChanged();
}

void BookContents::activate(int row) {
    if (row < 0 || row >= m_entries.size())
        return;
    if (m_jumps)
        m_jumps->jumpTo(m_entries.at(row).page);
    close();
}

int BookContents::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant BookContents::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case TitleRole:
        return e.title;
    case LevelRole:
        return e.level;
    case PageRole:
        return e.page;
    case PageTextRole: {
        const QString label = m_viewer ? m_viewer->pageLabel(e.page) : QString();
        return label.isEmpty() ? QString::number(e.page) : label;
    }
    case CurrentRole:
        return index.row() == m_currentIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> BookContents::roleNames() const {
    return {{TitleRole, "title"},
            {LevelRole, "level"},
            {PageRole, "page"},
            {PageTextRole, "pageText"},
            {CurrentRole, "current"}};
}
