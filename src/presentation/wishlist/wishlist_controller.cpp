/*
 * Keeps one library's wishlist for the wishlist screen and the bookmark buttons. m_all holds the
 * visible entries of the last successful load; while a search is active, m_filtered holds the
 * matching subset, and wishlist() returns whichever is shown. announce() copies the shown list
 * into the card model and emits wishlistChanged after each change. Loading needs the session's
 * library: when it is missing, the constructor's libraryChanged connection starts the load later.
 * Adds and removes edit the shown list at once, send the request, then reload; removals may first
 * wait for the dialog's answer.
 */
#include "presentation/wishlist/wishlist_controller.h"

#include "api/wishlist/wishlist_data.h"
#include "session/session.h"
#include "shared/record_argument.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using api::wishlist::Wishlist;

WishlistController::WishlistController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_books(new BookListModel(this)) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDelayMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        const QString text = m_pendingSearch;
        // Before the full list arrives, the filter is active with no filtered list, so wishlist()
        // stays empty and the screen keeps loading.
        if (!m_all) {
            m_filterActive = true;
            m_filtered.reset();
        } else if (text.isEmpty()) {
            // No filter: the screen shows the full list itself again.
            m_filterActive = false;
            m_filtered.reset();
        } else {
            // The match ignores case and looks for the text anywhere in the title: "har" matches
            // "Harry".
            const QString needle = text.toLower();
            Entries matching;
            for (const Wishlist &e : std::as_const(*m_all))
                if (titleOf(e).toLower().contains(needle))
                    matching.append(e);
            m_filterActive = true;
            m_filtered = std::move(matching);
        }
        announce();
    });
    // Made before the library was known (the tab frame builds every tab at once): the wishlist
    // is loaded as soon as the library arrives.
    connect(session(), &Session::libraryChanged, this, [this] {
        // Only the first library is taken; once m_perpustakaan is set, later library changes start
        // no load.
        if (m_perpustakaan || !session()->library())
            return;
        takeLibrary();
        onInit();
    });
}

void WishlistController::takeLibrary() {
    if (!m_perpustakaan && session()->library())
        m_perpustakaan = session()->library();
}

QString WishlistController::perpustakaanId() const {
    return m_perpustakaan ? m_perpustakaan->id.value_or(QString()) : QString();
}

void WishlistController::onInit() {
    start(load());
}

QCoro::Task<> WishlistController::load() {
    // Set before the early return, so buttons see the load as started and do not start another.
    m_started = true;
    takeLibrary();
    announce();
    emit searchCleared();
    // A search typed before the load is dropped along with the cleared field.
    m_debounce.stop();

    // The library is still on its way: the load waits for it, rather than asking for the
    // wishlist of no library.
    if (!m_perpustakaan)
        co_return;

    // Each load cancels the one before it, and the run number drops any older answer still
    // arriving: if load 1 answers after load 2 has started, 1 != 2 and the lists stay.
    m_cancel.cancel();
    m_cancel = CancelToken();
    const quint64 run = ++m_run;
    const auto response = co_await guard(api::wishlist::getAllWishlist(perpustakaanId(), m_cancel));
    // A failed answer keeps the old lists, yet loaded is still emitted so waiting buttons decide.
    if (run == m_run && response.data) {
        Entries visible;
        for (const Wishlist &e : response.data->listWishlist)
            if (isVisible(e))
                visible.append(e);
        m_all = std::move(visible);
        m_filterActive = false;
        m_filtered.reset();
    }
    announce();
    emit loaded();
}

void WishlistController::onSearch(const QString &text) {
    m_pendingSearch = text;
    m_debounce.start();
}

void WishlistController::sort() {
    if (!wishlist())
        return;
    // The first call sorts ascending, the next descending, and so on; only the shown list (the
    // filtered copy while searching) is reordered, by plain title comparison.
    const bool descending = m_sortToggle;
    std::stable_sort(shownList().begin(), shownList().end(),
                     [descending](const Wishlist &a, const Wishlist &b) {
                         return descending ? titleOf(b) < titleOf(a) : titleOf(a) < titleOf(b);
                     });
    m_sortToggle = !m_sortToggle;
    announce();
}

bool WishlistController::contains(const QString &bukuPerpustakaanId) const {
    // An empty id never matches, even entries that lack an id.
    if (!m_all || bukuPerpustakaanId.isEmpty())
        return false;
    return std::any_of(m_all->cbegin(), m_all->cend(),
                       [&](const Wishlist &e) { return idOf(e) == bukuPerpustakaanId; });
}

const std::optional<WishlistController::Entries> &WishlistController::wishlist() const {
    return m_filterActive ? m_filtered : m_all;
}

WishlistController::Entries &WishlistController::shownList() {
    // Callers must first check that wishlist() holds a list, since the chosen list is
    // dereferenced.
    return m_filterActive ? *m_filtered : *m_all;
}

QCoro::Task<> WishlistController::hitWishlistEndPoint(api::wishlist::BukuPerpustakaan item,
                                                      CancelToken *createToken,
                                                      CancelToken *deleteToken) {
    QPointer<WishlistController> self(this);
    const QString id = item.id.value_or(QString());
    // The choice reads the full list; the immediate edit goes to the shown list.
    if (contains(id)) {
        // Cancels this button's pending removal; the fresh token's copy goes with the new request.
        deleteToken->cancel();
        *deleteToken = CancelToken();
        const CancelToken token = *deleteToken;
        if (wishlist()) {
            Entries &shown = shownList();
            shown.removeIf([&](const Wishlist &e) { return idOf(e) == id; });
        }
        announce();
        co_await api::wishlist::deleteOneWishlist(id, token);
    } else {
        createToken->cancel();
        *createToken = CancelToken();
        const CancelToken token = *createToken;
        if (wishlist()) {
            Wishlist added;
            added.bukuPerpustakaan = item;
            shownList().append(added);
        }
        announce();
        co_await api::wishlist::createOneWishlist(id, token);
    }
    // The reload runs whatever the request returned, if the controller still exists.
    if (self)
        co_await load();
}

QCoro::Task<bool> WishlistController::confirmRemoval(const QString &judul) {
    QPointer<WishlistController> self(this);
    // One question at a time: a second one while the dialog shows is declined.
    if (m_asking)
        co_return false;
    m_asking = true;
    // An empty title is asked about as "-".
    m_pendingTitle = judul.isEmpty() ? u"-"_s : judul;
    emit pendingTitleChanged();
    navigator()->openDialog(Routes::wishlistRemoveDialog);
    // Resumes only when answerRemoval emits, from the dialog or from onClose.
    const bool answer = co_await qCoro(this, &WishlistController::removalAnswered);
    // A controller gone while the dialog was open counts as a no.
    co_return self &&answer;
}

void WishlistController::onClose() {
    // A question still open is declined, so that the button waiting for it ends.
    answerRemoval(false);
}

void WishlistController::answerRemoval(bool yes) {
    // Without a pending question nothing is emitted, so a stray close does nothing.
    if (!m_asking)
        return;
    m_asking = false;
    emit removalAnswered(yes);
}

void WishlistController::openBook(int row) {
    const QVariant item = m_books->argumentAt(row);
    // An invalid row yields an invalid value and no navigation.
    if (item.isValid())
        navigator()->push(Routes::book, item);
}

QString WishlistController::emptyText() const {
    // Loading gives no text; an empty full list gives kNoWishlist even while searching; an empty
    // search result gives kNotFound.
    if (!wishlist())
        return {};
    if (!m_all || m_all->isEmpty())
        return kNoWishlist;
    if (wishlist()->isEmpty())
        return kNotFound;
    return {};
}

void WishlistController::announce() {
    const auto &shown = wishlist();
    if (!shown) {
        m_books->clear();
    } else {
        QList<api::buku_perpustakaan::Payload> entries;
        // Entries without a library item get no card.
        for (const Wishlist &e : *shown)
            if (e.bukuPerpustakaan)
                entries.append(api::wishlist::toCatalogue(*e.bukuPerpustakaan));
        m_books->showEntries(entries);
    }
    emit wishlistChanged();
}

bool WishlistController::isVisible(const Wishlist &entry) {
    // An entry without the flag counts as hidden.
    return entry.bukuPerpustakaan && entry.bukuPerpustakaan->isVisible.value_or(false);
}

QString WishlistController::titleOf(const Wishlist &entry) {
    if (!entry.bukuPerpustakaan || !entry.bukuPerpustakaan->buku)
        return {};
    return entry.bukuPerpustakaan->buku->judul.value_or(QString());
}

QString WishlistController::idOf(const Wishlist &entry) {
    return entry.bukuPerpustakaan ? entry.bukuPerpustakaan->id.value_or(QString()) : QString();
}
