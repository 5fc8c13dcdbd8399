#pragma once

#include "api/koleksi/koleksi_model.h"
#include "presentation/collection/collection_list_model.h"
#include "session/local_books.h"
#include "shell/controller.h"
#include "sql/books/model_buku_sql.h"
#include "sql/db_result.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class Navigator;

// The member's collection in the current library ("Koleksi Saya"): a type filter, a title
// search and further pages as the list reaches its end. Every page that arrives is written to
// the local database: a new book gets a row (and its cover in the cache folder), a known one
// gets its end of access and type refreshed, and its reading state stays. Those rows are what
// the offline library shows once a book has been opened.
//
// Made with the collection tab. The local rows are the session's: what a reader or the book
// screen writes there shows on the cards, and a collection the book screen changed on the
// service loads again, whether or not this tab was opened first. It follows the session's
// library: no request goes out before the library is known, and a new library loads its own
// collection.
class CollectionController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectionListModel *collections READ collections CONSTANT)
    // No list, or no local rows yet: the placeholder cards.
    Q_PROPERTY(bool showPlaceholders READ showPlaceholders NOTIFY showPlaceholdersChanged)
    Q_PROPERTY(CollectionController::TypeFilter filter READ filter NOTIFY filterChanged)
    // The chips' labels, in the order of TypeFilter.
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)
    Q_PROPERTY(bool isSearchOpen READ isSearchOpen NOTIFY isSearchOpenChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    // "Sisa Token Anda " and the member's balance.
    Q_PROPERTY(QString tokenText READ tokenText NOTIFY tokenTextChanged)

public:
    static constexpr int kSearchDelayMs = 250;
    // The time left under the covers is worked out again this often.
    static constexpr int kClockTickMs = 30000;
    // The chips above the list: every type, or the copies borrowed, rented or bought.
    enum class TypeFilter { All, Borrowed, Rented, Bought };
    Q_ENUM(TypeFilter)

    using Clock = std::function<QDateTime()>;

    // Without a navigator, the application's own.
    explicit CollectionController(Navigator *navigator = nullptr, QObject *parent = nullptr);
    ~CollectionController() override;

    // The first page with the chosen filter; also the reload the other screens ask for and
    // what pulling the list down runs.
    Q_INVOKABLE void onInit() override;
    void onClose() override;

    // The first page of `type` ("Pinjam", "Sewa", "Beli"; every type when empty), with the
    // placeholders shown meanwhile unless `keepRows`. Waits for the library; the page's local
    // rows are written before it shows. False when no list came.
    QCoro::Task<bool> loadCollections(QString type = {}, bool keepRows = false);
    // The next page, when the list is at its very end (offset and the furthest offset of the
    // view) and no further page is on its way.
    Q_INVOKABLE void loadMore(qreal offset, qreal maxOffset);
    QCoro::Task<bool> loadNextPage();
    Q_INVOKABLE void onChangeFilter(CollectionController::TypeFilter filter);
    // The search field changed: the search goes out 250 ms after the last keystroke, at once
    // when the field is emptied.
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void onSearch();
    // A card: the reading sheet of row `row`.
    Q_INVOKABLE void openEntry(int row);
    // "Baca" of the sheet: closes it and opens the collection reader.
    Q_INVOKABLE void read(const QVariantMap &sheetArgument);

    // Writes the entries to the member's local rows in one transaction, then downloads the
    // covers of the new rows. False when the local database failed (nothing of this run is
    // kept then).
    QCoro::Task<bool> synchronizeData(QList<api::koleksi::Payload> entries);

    [[nodiscard]] CollectionListModel *collections() const { return m_collections; }
    [[nodiscard]] bool showPlaceholders() const;
    [[nodiscard]] TypeFilter filter() const { return m_filter; }
    [[nodiscard]] static QStringList filterLabels();
    // The type the service is asked for ("Pinjam", "Sewa", "Beli"); empty for every type.
    [[nodiscard]] static QString typeOf(TypeFilter filter);
    [[nodiscard]] bool isSearchOpen() const { return m_isSearchOpen; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] QString tokenText() const;
    [[nodiscard]] const std::optional<QList<ModelBukuSql>> &localRows() const;
    // The library whose collection is asked for; empty until the session knows it.
    [[nodiscard]] QString perpustakaanId() const;

    void setClock(Clock clock);

signals:
    void showPlaceholdersChanged();
    void filterChanged();
    void isSearchOpenChanged();
    void searchTextChanged();
    void tokenTextChanged();
    // A run of synchronizeData ended (the covers included).
    void synchronized(bool ok);

private:
    // The database part of a synchronisation; the covers it leaves to download.
    DbResult<QList<LocalBooks::CoverJob>> writeRows(const QList<api::koleksi::Payload> &entries,
                                                    const QString &memberId);
    void onPage(const QList<api::koleksi::Payload> &entries);
    void onListFailed(const QString &title, const QString &message, int status, bool firstPage);
    void followLibrary();
    void showLocalRows();
    void runSearch();
    [[nodiscard]] QString typeOfFilter() const;

    CollectionListModel *m_collections;
    QString m_followedLibrary;
    Clock m_clock;
    // The cards show once the member's rows were read (or could not be).
    bool m_rowsRead = false;
    bool m_started = false;
    TypeFilter m_filter = TypeFilter::All;
    QString m_searchText;
    bool m_isSearchOpen = false;
    // The first page on its way is a search (whose failures are silent).
    bool m_searching = false;
    QTimer m_debounce;
    QTimer m_clockTick;
};
