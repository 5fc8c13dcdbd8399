#pragma once

#include "api/perpustakaan/perpustakaan_model.h"
#include "shared/list/book_list_model.h"
#include "shell/controller.h"

#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the four book list screens (every book, one category, the recommendations, the search)
// share: a list of book cards, a typed search that waits for a pause in the typing, a sort
// that changes direction at each press, the next page at the very end of the list, and the
// book screen on a card.
//
// The library is the home screen's, taken when the screen opens; a change of library restarts
// every route, so a list never outlives it.
class BookListScreen : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each book list screen has its own controller")
    // The cards; loading: the placeholders; empty: the screen's empty text.
    Q_PROPERTY(BookListModel *books READ books CONSTANT)
    // Direction of the next sort; flipped by each press.
    Q_PROPERTY(bool sortToggle READ sortToggle NOTIFY sortToggleChanged)
    // The small spinner under the list.
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    // What the screen shows when it has no card to show.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)

public:
    // The pause after the last keystroke before a search goes out.
    static constexpr int kSearchDelayMs = 250;
    static inline const QString kNotFound = QStringLiteral("Buku yang Anda cari tidak ada");

    explicit BookListScreen(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The library whose books are listed (tests hand it in; screens take the home screen's).
    void setLibrary(std::optional<api::perpustakaan::Perpustakaan> library);
    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &library() const {
        return m_library;
    }
    // The route argument; read from the navigator when the screen opens unless given here.
    void setArgument(const QVariant &argument);

    // The first load, also run by pull-to-refresh.
    Q_INVOKABLE void onInit() override = 0;
    // The scroll listener: the next page when the list is scrolled to its very end.
    Q_INVOKABLE void loadMore(qreal offset, qreal maxOffset);
    // A card: the book screen, with the catalogue entry as its argument.
    Q_INVOKABLE void openBook(const QVariant &entry);

    [[nodiscard]] BookListModel *books() const { return m_books; }
    [[nodiscard]] bool sortToggle() const { return m_sortToggle; }
    [[nodiscard]] bool isLoadingMore() const { return m_books->isLoadingMore(); }
    [[nodiscard]] virtual QString emptyText() const { return kNotFound; }
    // A typed search waits for its timer.
    [[nodiscard]] Q_INVOKABLE bool isSearchPending() const { return m_searchTimer.isActive(); }

signals:
    void sortToggleChanged();
    void isLoadingMoreChanged();
    void emptyTextChanged();

protected:
    // Starts the search for `text` after `delayMs`, replacing a search still waiting.
    void debounce(const QString &text, int delayMs);
    // The search the timer lets go.
    virtual void runSearch(const QString &text) = 0;
    // The library segment of the catalogue path. The lists ask nothing before the library is
    // known, so it is never empty when asked for.
    [[nodiscard]] QString libraryId() const;
    // The list's own query for its next pages is kept by the model; this only names the
    // library and the keys of the next first page.
    void setCatalogue(const QString &perpustakaanId,
                      const api::buku_perpustakaan::CatalogueQuery &query);
    // Sorts the rows shown (when there is a list) with the order the switch stands for, then
    // flips the switch.
    void sortAndFlip(BookListModel::SortOrder whenFalse, BookListModel::SortOrder whenTrue);
    void setSortToggle(bool on);
    [[nodiscard]] QVariant argument() const;

    BookListModel *m_books;

private:
    QTimer m_searchTimer;
    QString m_pendingText;
    std::optional<api::perpustakaan::Perpustakaan> m_library;
    QVariant m_argument;
    bool m_argumentGiven = false;
    bool m_sortToggle = false;
};
