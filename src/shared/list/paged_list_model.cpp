/*
 * Holds the rows, one QVariant per role, and fetches them page by page through the request a
 * subclass installs. There are two separate lanes, the first page and the next page, and each has
 * its own run counter and cancel token. Starting or abandoning a lane bumps its counter and
 * cancels its token, so a coroutine that resumes with a stale counter drops its result. Flag
 * setters emit only when their value actually changes.
 */
#include "shared/list/paged_list_model.h"

#include "shell/controller.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

PagedListModel::PagedListModel(QByteArrayList roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames)) {}

PagedListModel::~PagedListModel() {
    // A request that resumes while the model goes away finds its run over and leaves it alone.
    ++m_firstRun;
    ++m_nextRun;
    m_firstCancel.cancel();
    m_nextCancel.cancel();
}

void PagedListModel::setRequest(Request request) {
    m_request = std::move(request);
}

int PagedListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return value(index.row(), role);
}

QVariant PagedListModel::value(int row, int role) const {
    // Role Qt::UserRole + 1 reads slot 0. A role below that or past the row's length, or a row
    // outside the list, gives an invalid QVariant.
    const int column = role - (Qt::UserRole + 1);
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

QHash<int, QByteArray> PagedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roleNames[i]);
    return names;
}

void PagedListModel::reload() {
    Controller::start(fetchFirstPage(false));
}

void PagedListModel::refresh() {
    Controller::start(fetchFirstPage(true));
}

void PagedListModel::loadMore() {
    Controller::start(fetchNextPage());
}

void PagedListModel::loadMoreAtEnd(qreal offset, qreal maxOffset) {
    // With maxOffset 1000, loading starts once offset reaches 1000 - kEndTolerance. A view with
    // nothing to scroll (maxOffset 0) never asks for more.
    if (maxOffset > 0 && offset >= maxOffset - kEndTolerance)
        loadMore();
}

QCoro::Task<bool> PagedListModel::fetchFirstPage(bool keepRows) {
    QPointer<PagedListModel> self(this);
    abandonFirstPage();
    // A further page of the earlier list has no place in the new one.
    abandonNextPage();
    // The run and the token are captured after abandoning, so they belong to this call alone. A
    // later reload, clear(), show() or the destructor bumps m_firstRun, and this call's result is
    // then dropped.
    const quint64 run = m_firstRun;
    const CancelToken cancel = m_firstCancel;
    setErrorText({});
    // refresh() keeps the old rows on screen while the first page loads. reload() empties them and
    // marks the list not loaded.
    if (!keepRows)
        setRows({}, false);
    if (!m_request) {
        setRefreshing(false);
        co_return false;
    }
    setRefreshing(true);

    PageResult result = co_await m_request(kFirstPage, cancel);
    if (!self || run != m_firstRun)
        co_return false;
    setRefreshing(false);
    // A failed first page marks the rows not current, which blocks loadMore() until a first page
    // succeeds again.
    if (!result.page) {
        m_rowsCurrent = false;
        report(result, true);
        co_return false;
    }
    setRows(std::move(result.page->rows), true);
    m_rowsCurrent = true;
    setNextPage(kFirstPage + 1);
    co_return true;
}

QCoro::Task<bool> PagedListModel::fetchNextPage() {
    // This refuses while the first page is loading or another next page is running, so at most one
    // further page is in flight. It also refuses until a first page has succeeded.
    if (!m_paged || !m_request || !m_loaded || !m_rowsCurrent || m_refreshing || m_loadingMore)
        co_return false;
    QPointer<PagedListModel> self(this);
    abandonNextPage();
    const quint64 run = m_nextRun;
    const CancelToken cancel = m_nextCancel;
    const int page = m_nextPage;
    setLoadingMore(true);

    PageResult result = co_await m_request(page, cancel);
    if (!self || run != m_nextRun)
        co_return false;
    setLoadingMore(false);
    if (!result.page) {
        report(result, false);
        co_return false;
    }
    setErrorText({});
    // A page with no entries at all adds nothing and leaves m_nextPage as it was, so the next
    // loadMore() asks for the same page. A page whose entries were all filtered out still
    // advances.
    if (result.page->received == 0)
        co_return false;
    appendRows(std::move(result.page->rows));
    setNextPage(page + 1);
    co_return true;
}

void PagedListModel::clear() {
    abandonFirstPage();
    abandonNextPage();
    setRefreshing(false);
    setErrorText({});
    setRows({}, false);
    m_rowsCurrent = false;
    setNextPage(kFirstPage + 1);
}

void PagedListModel::show(QList<Row> rows) {
    abandonFirstPage();
    abandonNextPage();
    setRefreshing(false);
    setErrorText({});
    setRows(std::move(rows), true);
    m_rowsCurrent = true;
    setNextPage(kFirstPage + 1);
}

void PagedListModel::showMaps(const QVariantList &maps) {
    QList<Row> rows;
    for (const QVariant &m : maps) {
        const QVariantMap map = m.toMap();
        Row row;
        for (const QByteArray &name : std::as_const(m_roleNames))
            row.append(map.value(QString::fromLatin1(name)));
        rows.append(std::move(row));
    }
    show(std::move(rows));
}

void PagedListModel::sortRows(const std::function<bool(const Row &, const Row &)> &less) {
    if (m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorting indices rather than rows yields the new order and, through newRowOf, where each old
    // row went. For example, order [2,0,1] puts old row 2 first and makes newRowOf [1,2,0].
    QList<qsizetype> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return less(m_rows[a], m_rows[b]); });
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRowOf(m_rows.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        sorted.append(m_rows[order[i]]);
        newRowOf[order[i]] = int(i);
    }
    m_rows = std::move(sorted);
    // Persistent indexes, such as a view's current item, are moved to their rows' new places
    // between the two layout signals.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to.append(index(newRowOf[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PagedListModel::announce(const Shape &before) {
    const Shape now = shape();
    if (now.count != before.count)
        emit countChanged();
    if (now.loading != before.loading)
        emit loadingChanged();
    if (now.empty != before.empty)
        emit emptyChanged();
}

void PagedListModel::setRows(QList<Row> rows, bool loaded) {
    const Shape before = shape();
    beginResetModel();
    m_rows = std::move(rows);
    m_loaded = loaded;
    endResetModel();
    announce(before);
}

void PagedListModel::appendRows(QList<Row> rows) {
    if (rows.isEmpty())
        return;
    const Shape before = shape();
    const int first = count();
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
    announce(before);
}

void PagedListModel::abandonFirstPage() {
    ++m_firstRun;
    m_firstCancel.cancel();
    m_firstCancel = CancelToken();
}

void PagedListModel::abandonNextPage() {
    ++m_nextRun;
    m_nextCancel.cancel();
    m_nextCancel = CancelToken();
    setLoadingMore(false);
}

void PagedListModel::report(const PageResult &result, bool firstPage) {
    QString title;
    QString message;
    // A status of 0 is shown as a connection error with no title. Any other status becomes the
    // title "Error <status>", with a fallback message when the server sent none.
    if (result.status == 0) {
        message = u"Terjadi kesalahan koneksi"_s;
    } else {
        title = u"Error "_s + QString::number(result.status);
        message = result.message.isEmpty() ? u"Terjadi Kesalahan"_s : result.message;
    }
    setErrorText(message);
    emit failed(title, message, result.status, firstPage);
}

void PagedListModel::setRefreshing(bool on) {
    if (m_refreshing == on)
        return;
    m_refreshing = on;
    emit refreshingChanged();
}

void PagedListModel::setLoadingMore(bool on) {
    if (m_loadingMore == on)
        return;
    m_loadingMore = on;
    emit loadingMoreChanged();
}

void PagedListModel::setErrorText(const QString &text) {
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

void PagedListModel::setNextPage(int page) {
    if (m_nextPage == page)
        return;
    m_nextPage = page;
    emit nextPageChanged();
}
