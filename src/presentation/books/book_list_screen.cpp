/*
 * Holds what the book list screens share. The constructor wires the search timer to runSearch and
 * relays the model's loading-more state. It takes the session's library and waits for one if there
 * is none yet. Subclasses supply onInit and runSearch, and call debounce, setCatalogue and
 * sortAndFlip. Paging, loading and sorting are left to the BookListModel in m_books.
 */
#include "presentation/books/book_list_screen.h"

#include "session/session.h"
#include "shared/record_argument.h"
#include "shell/navigator.h"
#include "shell/routes.h"

BookListScreen::BookListScreen(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent)
    , m_books(new BookListModel(this)) {
    m_searchTimer.setSingleShot(true);
    // Searches the latest pending text, not the text from when the timer started.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { runSearch(m_pendingText); });
    connect(m_books, &PagedListModel::loadingMoreChanged, this,
            &BookListScreen::isLoadingMoreChanged);

    Session *s = session();
    m_library = s->library();
    // Opened before the home screen had its library (straight from a link): the list starts
    // over once the library is known.
    connect(s, &Session::libraryChanged, this, [this, s] {
        // Acts only on the first library that arrives while none is known; later changes of
        // library are left alone here.
        if (m_library || !s->library())
            return;
        m_library = s->library();
        // Restarts the list's first load now that the library segment is known.
        onInit();
    });
}

void BookListScreen::setLibrary(std::optional<api::perpustakaan::Perpustakaan> library) {
    m_library = std::move(library);
}

void BookListScreen::setArgument(const QVariant &argument) {
    m_argument = argument;
    m_argumentGiven = true;
}

QVariant BookListScreen::argument() const {
    // An argument handed in wins over the navigator's current one. Without a navigator the stored
    // argument is used even if it was never set.
    if (m_argumentGiven || !navigator())
        return RecordArgument::plain(m_argument);
    return RecordArgument::plain(navigator()->currentArgument());
}

void BookListScreen::loadMore(qreal offset, qreal maxOffset) {
    m_books->loadMoreAtEnd(offset, maxOffset);
}

void BookListScreen::openBook(const QVariant &entry) {
    // An invalid entry, or the lack of a navigator, opens nothing.
    if (entry.isValid() && navigator())
        navigator()->push(Routes::book, entry);
}

void BookListScreen::debounce(const QString &text, int delayMs) {
    // Each keystroke restarts the wait. With a 250 ms delay, typing "a" and then "ab" 100 ms later
    // sends only "ab".
    m_searchTimer.stop();
    m_pendingText = text;
    m_searchTimer.start(delayMs);
}

QString BookListScreen::libraryId() const {
    if (!m_library)
        return {};
    return m_library->id.value_or(QString());
}

void BookListScreen::setCatalogue(const QString &perpustakaanId,
                                  const api::buku_perpustakaan::CatalogueQuery &query) {
    m_books->setCatalogue(perpustakaanId, query);
}

void BookListScreen::sortAndFlip(BookListModel::SortOrder whenFalse,
                                 BookListModel::SortOrder whenTrue) {
    // While the list is loading, the sort is skipped but the switch still flips below. For
    // example, with the switch false the rows are sorted by whenFalse and the switch turns true.
    if (!m_books->isLoading())
        m_books->sortBy(m_sortToggle ? whenTrue : whenFalse);
    setSortToggle(!m_sortToggle);
}

void BookListScreen::setSortToggle(bool on) {
    // Emits only on an actual change.
    if (m_sortToggle == on)
        return;
    m_sortToggle = on;
    emit sortToggleChanged();
}
