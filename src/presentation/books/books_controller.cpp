#include "presentation/books/books_controller.h"

#include "api/katalog_perpus/katalog_perpus_data.h"
#include "shared/failure_snack.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QPointer>

using api::buku_perpustakaan::CatalogueQuery;

BooksController::BooksController(Navigator *navigator, QObject *parent)
    : BookListScreen(navigator, parent)
    , m_categories(new CategoryListModel(this)) {}

void BooksController::onInit() {
    // Without its library the list would ask for another's books: it waits, loading.
    if (!library())
        return;
    // The empty search, whatever the field holds (its text stays for the next category).
    debounce(QString(), 0);
    // Before the empty search goes out: the refresh lists every book of every category.
    setSelected(-1);
    m_categories->clear();
    start(fetchCategories());
}

void BooksController::search(const QString &text) {
    m_fieldText = text;
    // An emptied field lists everything at once; typing waits for a pause.
    debounce(text, text.isEmpty() ? 0 : kSearchDelayMs);
}

void BooksController::runSearch(const QString &text) {
    if (!library())
        return;
    CatalogueQuery query;
    query.search = text;
    if (m_selected >= 0)
        query.katalogId = m_categories->categories().at(m_selected).id.value_or(QString());
    setCatalogue(libraryId(), query);
    m_books->reload();
}

void BooksController::onSearch() {
    m_searchVisible = !m_searchVisible;
    emit isSearchVisibleChanged();
}

void BooksController::sortBooks() {
    sortAndFlip(BookListModel::SortOrder::PriceHighFirst, BookListModel::SortOrder::PriceLowFirst);
}

void BooksController::showFilter() {
    if (navigator() && !m_categories->isLoading())
        navigator()->openSheet(Routes::booksCategoryFilter);
}

void BooksController::closeFilter() {
    if (navigator() && navigator()->currentName() == Routes::booksCategoryFilter)
        navigator()->back();
}

void BooksController::changeCategory(int row) {
    if (row < -1 || row >= m_categories->count() || row == m_selected)
        return;
    setSelected(row);
    search(m_fieldText);
}

QCoro::Task<bool> BooksController::fetchCategories() {
    const quint64 run = ++m_categoryRun;
    const auto response = co_await guard(api::katalog_perpus::getAllKatalogPerpus(libraryId()));
    if (run != m_categoryRun)
        co_return false;
    if (!response.data) {
        FailureSnack::show(response);
        co_return false;
    }
    m_categories->setCategories(response.data->listKatalogBukuPerpustakaan);
    co_return true;
}

QString BooksController::title() const {
    if (m_selected < 0)
        return kTitle;
    return kTitle + m_categories->categories().at(m_selected).nama.value_or(QString());
}

void BooksController::setSelected(int row) {
    if (m_selected == row)
        return;
    m_selected = row;
    emit selectedCategoryChanged();
}
