#pragma once

#include "api/cancel_token.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "api/wishlist/wishlist_model.h"
#include "shared/list/book_list_model.h"
#include "shell/controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The member's wishlist in the current library, shared by the wishlist screen and every
// bookmark button. `allWishlist` holds every visible entry as the service last sent it;
// `wishlist` is what the screen shows: the same list, or a filtered copy while a search is
// typed. Changes a button makes show at once and are then checked against the service by a
// fresh load.
class WishlistController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    // The cards of the shown entries; loading while `wishlist` is absent.
    Q_PROPERTY(BookListModel *books READ books CONSTANT)
    // The full list has arrived at least once: the bookmarks can show.
    Q_PROPERTY(bool hasAll READ hasAll NOTIFY wishlistChanged)
    // The text of the empty-list notice, "" while there are cards to show or nothing yet.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY wishlistChanged)
    Q_PROPERTY(bool sortToggle READ sortToggle NOTIFY wishlistChanged)
    // The title the removal dialog asks about, "-" without one, escaped for rich text.
    Q_PROPERTY(QString pendingTitleHtml READ pendingTitleHtml NOTIFY pendingTitleChanged)

public:
    static constexpr int kSearchDelayMs = 250;
    static inline const QString kNoWishlist = QStringLiteral("Anda belum mempunyai wishlist buku");
    static inline const QString kNotFound = QStringLiteral("Buku yang Anda cari tidak ada");

    using Entries = QList<api::wishlist::Wishlist>;

    // Without a navigator, the application's own.
    explicit WishlistController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Loads the wishlist; also pull-to-refresh, and what follows every add or remove.
    Q_INVOKABLE void onInit() override;
    void onClose() override;
    QCoro::Task<> load();
    Q_INVOKABLE void onSearch(const QString &text);
    Q_INVOKABLE void sort();

    // Whether the item with this library-item id is in the full list.
    Q_INVOKABLE bool contains(const QString &bukuPerpustakaanId) const;
    // Adds the item when it is not in the wishlist, removes it when it is; the change shows at
    // once, the request follows, and a fresh load after it whatever its result. The tokens are
    // the button's own: a newer add (remove) of the same button cancels the pending one.
    QCoro::Task<> hitWishlistEndPoint(api::wishlist::BukuPerpustakaan item,
                                      CancelToken *createToken, CancelToken *deleteToken);

    // Asks the member, in the removal dialog, whether the book with this title is to go.
    QCoro::Task<bool> confirmRemoval(const QString &judul);
    // The dialog's answer: "Hapus" answers yes, any other way of closing it no.
    Q_INVOKABLE void answerRemoval(bool yes);
    Q_INVOKABLE void openBook(int row);

    [[nodiscard]] BookListModel *books() const { return m_books; }
    [[nodiscard]] bool hasAll() const { return m_all.has_value(); }
    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] bool sortToggle() const { return m_sortToggle; }
    [[nodiscard]] const std::optional<Entries> &allWishlist() const { return m_all; }
    [[nodiscard]] const std::optional<Entries> &wishlist() const;
    [[nodiscard]] QString perpustakaanId() const;
    // The question of the removal dialog, before and after the title in bold.
    [[nodiscard]] QString pendingTitle() const { return m_pendingTitle; }
    [[nodiscard]] QString pendingTitleHtml() const { return m_pendingTitle.toHtmlEscaped(); }

signals:
    // Every change of the lists.
    void wishlistChanged();
    // The search field is to be emptied (a load clears it).
    void searchCleared();
    void loaded();
    void removalAnswered(bool yes);
    void pendingTitleChanged();

private:
    void announce();
    void takeLibrary();
    [[nodiscard]] static bool isVisible(const api::wishlist::Wishlist &entry);
    [[nodiscard]] static QString titleOf(const api::wishlist::Wishlist &entry);
    [[nodiscard]] static QString idOf(const api::wishlist::Wishlist &entry);
    Entries &shownList();

    std::optional<api::perpustakaan::Perpustakaan> m_perpustakaan;
    CancelToken m_cancel;
    QTimer m_debounce;
    QString m_pendingSearch;
    bool m_sortToggle = false;
    bool m_started = false;
    quint64 m_run = 0;

    std::optional<Entries> m_all;
    // A filtered copy while a search is active; otherwise the shown list is the full one.
    std::optional<Entries> m_filtered;
    bool m_filterActive = false;

    BookListModel *m_books;
    QString m_pendingTitle;
    bool m_asking = false;
};
