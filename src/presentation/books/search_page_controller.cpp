/*
 * Searches the library's whole catalogue by title. The first load and each keystroke go through
 * the same debounce, and the list refreshes in place.
 */
#include "presentation/books/search_page_controller.h"

using api::buku_perpustakaan::CatalogueQuery;

SearchPageController::SearchPageController(Navigator *navigator, QObject *parent)
    : BookListScreen(navigator, parent) {}

// Because search debounces every text alike, even the first load waits kSearchDelayMs before
// asking.
void SearchPageController::onInit() {
    search(QString());
}

void SearchPageController::search(const QString &text) {
    debounce(text, kSearchDelayMs);
}

void SearchPageController::runSearch(const QString &text) {
    if (!library())
        return;
    CatalogueQuery query;
    query.search = text;
    setCatalogue(libraryId(), query);
    // The results shown stay until the new ones arrive.
    m_books->refresh();
}

void SearchPageController::sortBooks() {
    sortAndFlip(BookListModel::SortOrder::PriceHighFirst, BookListModel::SortOrder::PriceLowFirst);
}
