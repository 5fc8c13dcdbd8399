/*
 * Lists the member's starred pages of a book from the local SQLite store. getStaredPages reads the
 * pages and sorts them. setPages swaps a new list in with a model reset. onStarChanged toggles the
 * page on screen in the store and reads the list again. Every query uses the book and member ids
 * last given to setOwner.
 */
#include "presentation/reader/starred_pages.h"

#include "reader/reader_log.h"
#include "sql/stared_pages/stared_pages_sqlite.h"

#include <algorithm>

StarredPages::StarredPages(QObject *parent)
    : QAbstractListModel(parent) {}

void StarredPages::setOwner(const QString &bookId, const QString &memberId) {
    m_bookId = bookId;
    m_memberId = memberId;
}

void StarredPages::setCurrentPage(int page) {
    if (page == m_currentPage)
        return;
    const bool was = isCurrentPageStarred();
    m_currentPage = page;
    // Only a change of the star emits: moving from page 3 to page 4 when both are starred stays
    // silent.
    if (isCurrentPageStarred() != was)
        emit isCurrentPageStarredChanged();
}

std::optional<QList<int>> StarredPages::getStaredPages() const {
    const auto rows = getStaredPagesSQLite(m_bookId, m_memberId);
    if (!rows) {
        qCWarning(lcReader) << "Starred pages cannot be read:" << rows.error();
        return std::nullopt;
    }
    QList<int> pages;
    for (const auto &row : rows.value())
        pages.append(int(row.halaman.value_or(0)));
    std::sort(pages.begin(), pages.end());
    return pages;
}

void StarredPages::reload() {
    setPages(getStaredPages());
}

void StarredPages::onStarChanged() {
    const int page = m_currentPage;
    // The choice rests on the list in memory, so it is only as fresh as the last reload.
    const bool ok = m_pages.contains(page)
                        ? deleteStaredPageSQLite(page, m_bookId, m_memberId).ok()
                        : insertStaredPageSQLite(page, m_bookId, m_memberId).ok();
    if (!ok) {
        qCWarning(lcReader) << "A star could not be changed";
        return;
    }
    // A failed change skips the reload, so the list stays as it was.
    reload();
}

void StarredPages::setPages(std::optional<QList<int>> pages) {
    // A failed read or an identical list leaves the model alone, with no reset and no signals.
    if (!pages || *pages == m_pages)
        return;
    const bool wasStarred = isCurrentPageStarred();
    const int before = count();
    beginResetModel();
    m_pages = std::move(*pages);
    endResetModel();
    if (count() != before)
        emit countChanged();
    if (isCurrentPageStarred() != wasStarred)
        emit isCurrentPageStarredChanged();
}

int StarredPages::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant StarredPages::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != PageRole)
        return {};
    // checkIndex has already ensured the row lies within m_pages.
    return m_pages.at(index.row());
}

QHash<int, QByteArray> StarredPages::roleNames() const {
    return {{PageRole, "page"}};
}
