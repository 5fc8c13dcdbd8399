#pragma once

// Every list on screen (catalogue, recommendations, search, wishlist, collection, offline, FAQ,
// notifications) is a PagedListModel: the rows carry what a card shows, already worked out in
// C++, and the model owns the loading state, the empty state and the paging.
//
// Adding a list
// -------------
// 1. Name the roles of a row (what its card shows), in one order, and pass them to the base
//    constructor. Role n is Qt::UserRole + 1 + n; an enum in that order keeps C++ readable.
// 2. Write the step from one page record to its rows: `PageRows{received, rows}`, where
//    `received` counts every item the server sent (hidden ones too) and `rows` holds a Row (one
//    QVariant per role, in role order) for each item to show.
// 3. Hand the model its request: `setRequest(pageRequest<Page>(fetch, read))`, where `fetch`
//    calls the data function for a page number and a cancel token, and `read` is step 2:
//
//        setRequest(pageRequest<api::koleksi::ModelKoleksi>(
//            [this](int page, CancelToken cancel) {
//                return api::koleksi::getCollections(m_perpustakaanId, queryFor(page), cancel);
//            },
//            &CollectionListModel::rowsOf));
//
//    BookListModel (book_list_model.h) is a complete example.
//
//    A list that comes in one piece (FAQ) calls setPaged(false); a list with no server at all
//    (offline rows) returns its rows from a fetch that builds the APIResponse itself.
// 4. The controller owns the model (a CONSTANT property), calls reload() when its screen opens,
//    reload() or refresh() after a new search or filter, and turns failed() into a snack bar.
//    The screen binds to the roles and to loading / empty / loadingMore, and calls
//    loadMoreAtEnd() from its view's position; a delegate whose properties are named after the
//    roles takes them as they are:
//
//        GridView {
//            model: root.controller.books
//            onContentYChanged: root.controller.books.loadMoreAtEnd(contentY - originY,
//                                                                   contentHeight - height)
//            delegate: BookCard { required judul; required penulis; required harga }
//        }
//
// Paging: the first page goes out without a page number; loadMore() asks for nextPage only at
// the very end of the list, with one request in flight, and nextPage advances only on a page
// whose raw item list was not empty (an empty page is asked for again on the next reach of the
// end). A new first page cancels whatever page request is still running (its late answer is
// dropped) and restarts the paging at 2, so the next page after a new search is that search's
// own second page. A failed request leaves the rows as they were.

#include "api/api_response.h"
#include "api/cancel_token.h"

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class PagedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A list belongs to the controller of its screen")
    // Rows shown.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // No list yet: the screen shows its placeholders. It stays true after a failed first page,
    // so the placeholders stay until the next load.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // A first page is on its way (with or without the previous rows still shown).
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    // A further page is on its way: the small spinner under the list.
    Q_PROPERTY(bool loadingMore READ isLoadingMore NOTIFY loadingMoreChanged)
    // A list arrived and has nothing to show: the empty-list notice.
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    // What the last failed request said; cleared by the next first page and by every page
    // that arrives.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The page loadMore() asks for.
    Q_PROPERTY(int nextPage READ nextPage NOTIFY nextPageChanged)

public:
    // One row: a value per role, in the order of the role names the model was made with.
    using Row = QVariantList;

    // What one page brings to the list.
    struct PageRows {
        // Items the server sent, hidden ones included: a page without any ends nothing but
        // does not advance the paging.
        qsizetype received = 0;
        QList<Row> rows;
    };
    // A page, or why there is none.
    struct PageResult {
        std::optional<PageRows> page;
        // HTTP status of a failed answer; 0 when no answer arrived.
        int status = 0;
        // The server's "message", when it sent one.
        QString message;
    };
    using Request = std::function<QCoro::Task<PageResult>(int page, CancelToken cancel)>;

    static constexpr int kFirstPage = 1;
    // How far short of the very end a view may stop and still count as at the end: the view's
    // own arithmetic may leave a fraction of a pixel.
    static constexpr qreal kEndTolerance = 0.5;

    explicit PagedListModel(QByteArrayList roleNames, QObject *parent = nullptr);
    ~PagedListModel() override;

    // How a page is fetched; takes effect with the next request.
    void setRequest(Request request);
    // A list that comes in one piece never asks for a further page.
    void setPaged(bool paged) { m_paged = paged; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The first page, with the placeholders shown until it arrives.
    Q_INVOKABLE void reload();
    // The first page, with the rows shown until it arrives (pull-to-refresh, typing a search).
    Q_INVOKABLE void refresh();
    // The next page, when a list is shown, no first page is on its way and no other further
    // page is running; otherwise nothing. After a failed first page the rows still shown
    // belong to an earlier request, so no page is added to them until a first page arrives.
    Q_INVOKABLE void loadMore();
    // loadMore() when the view is at the very end: `offset` is how far it has scrolled and
    // `maxOffset` how far it can scroll. A list too short to scroll never loads on its own.
    Q_INVOKABLE void loadMoreAtEnd(qreal offset, qreal maxOffset);

    // The same two operations for callers that wait; true when the page was applied.
    QCoro::Task<bool> fetchFirstPage(bool keepRows);
    QCoro::Task<bool> fetchNextPage();

    // Back to no list (the placeholders), without a request; a running one is dropped.
    Q_INVOKABLE void clear();
    // Rows known without a request (a list handed over by the previous screen), shown as a
    // first page; a running request is dropped.
    void show(QList<Row> rows);
    // The same for rows given as maps keyed by role name (a missing key is an empty value).
    void showMaps(const QVariantList &maps);
    // Reorders the rows shown (stable); pages that arrive later are appended in server order.
    void sortRows(const std::function<bool(const Row &, const Row &)> &less);

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    // The value of `role` in `row`; invalid outside the list.
    [[nodiscard]] QVariant value(int row, int role) const;

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] bool isLoading() const { return !m_loaded; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool isEmpty() const { return m_loaded && m_rows.isEmpty(); }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] int nextPage() const { return m_nextPage; }

signals:
    // A request failed; a request that a newer one replaced is not reported. `title` and
    // `message` are what a red snack bar shows: no title and "Terjadi kesalahan koneksi"
    // without an answer, else "Error " + status and the server's message. `firstPage` tells a
    // first page from a further one (many screens let further pages fail silently).
    void failed(const QString &title, const QString &message, int status, bool firstPage);

    void countChanged();
    void loadingChanged();
    void refreshingChanged();
    void loadingMoreChanged();
    void emptyChanged();
    void errorTextChanged();
    void nextPageChanged();

private:
    struct Shape {
        int count;
        bool loading, empty;
    };
    [[nodiscard]] Shape shape() const { return {count(), isLoading(), isEmpty()}; }
    void announce(const Shape &before);

    void setRows(QList<Row> rows, bool loaded);
    void appendRows(QList<Row> rows);
    void abandonFirstPage();
    void abandonNextPage();
    void report(const PageResult &result, bool firstPage);
    void setRefreshing(bool on);
    void setLoadingMore(bool on);
    void setErrorText(const QString &text);
    void setNextPage(int page);

    QByteArrayList m_roleNames;
    Request m_request;
    bool m_paged = true;

    QList<Row> m_rows;
    bool m_loaded = false;
    // The rows shown came from the last first page asked for (or were handed over).
    bool m_rowsCurrent = false;
    bool m_refreshing = false;
    bool m_loadingMore = false;
    QString m_errorText;
    int m_nextPage = kFirstPage + 1;

    // Each request remembers the run it belongs to; an answer whose run is no longer the
    // current one is dropped.
    quint64 m_firstRun = 0;
    quint64 m_nextRun = 0;
    CancelToken m_firstCancel;
    CancelToken m_nextCancel;
};

namespace paged_list_detail {
template <class Page>
QCoro::Task<PagedListModel::PageResult>
runPage(std::function<QCoro::Task<APIResponse<Page>>(int, CancelToken)> fetch,
        std::function<PagedListModel::PageRows(const Page &)> read, int page, CancelToken cancel) {
    // fetch and read are parameters, so they live in this frame for the whole request.
    const APIResponse<Page> response = co_await fetch(page, std::move(cancel));
    PagedListModel::PageResult result;
    if (response.data) {
        result.page = read(*response.data);
    } else if (!response.isConnectionError()) {
        result.status = response.statusCode.value_or(0);
        result.message = response.message();
    }
    co_return result;
}
} // namespace paged_list_detail

// The request of a list whose pages come from a data function: `fetch` asks for a page number
// with a cancel token, `read` turns the page record into rows.
template <class Page>
PagedListModel::Request
pageRequest(std::function<QCoro::Task<APIResponse<Page>>(int, CancelToken)> fetch,
            std::function<PagedListModel::PageRows(const Page &)> read) {
    return [fetch = std::move(fetch), read = std::move(read)](int page, CancelToken cancel) {
        return paged_list_detail::runPage<Page>(fetch, read, page, std::move(cancel));
    };
}
