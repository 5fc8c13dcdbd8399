#include "presentation/books/category_controller.h"

#include "shared/card_text.h"
#include "shared/record_argument.h"
#include "shared/snackbar.h"

using api::buku_perpustakaan::CatalogueQuery;
using api::katalog_perpus::KatalogBukuPerpustakaan;

CategoryController::CategoryController(Navigator *navigator, QObject *parent)
    : BookListScreen(navigator, parent) {
    connect(m_books, &PagedListModel::failed, this, &CategoryController::onFailed);
}

void CategoryController::onInit() {
    if (!m_category) {
        m_category = RecordArgument::fromArgument<KatalogBukuPerpustakaan>(argument());
        emit categoryChanged();
        emit emptyTextChanged();
    }
    // Without its library the list would ask for another's books: it waits, loading.
    if (!library())
        return;
    m_firstLoad = true;
    setCatalogue(libraryId(), queryFor(QString()));
    m_books->reload();
}

void CategoryController::onSearch(const QString &text) {
    debounce(text, kSearchDelayMs);
}

void CategoryController::runSearch(const QString &text) {
    if (!library())
        return;
    m_firstLoad = false;
    setCatalogue(libraryId(), queryFor(text));
    m_books->reload();
}

CatalogueQuery CategoryController::queryFor(const QString &text) const {
    CatalogueQuery query;
    query.search = text;
    query.filtersFirst = true;
    query.katalogId = m_category ? m_category->id.value_or(QString()) : QString();
    return query;
}

void CategoryController::sort() {
    sortAndFlip(BookListModel::SortOrder::TitleAToZ, BookListModel::SortOrder::TitleZToA);
}

QString CategoryController::title() const {
    return CardText::orDash(m_category ? m_category->nama.value_or(QString()) : QString());
}

QString CategoryController::emptyText() const {
    // Every list of this screen is the category's own (searched or not), so an empty one
    // says the category has nothing.
    return QStringLiteral("Tidak ada buku di Katalog ") + title();
}

void CategoryController::onFailed(const QString & /*title*/, const QString &message, int status,
                                  bool firstPage) {
    if (!firstPage || !m_firstLoad)
        return;
    // This screen's first load titles its failure with a colon.
    Snackbar::instance()->failure(
        message, status ? QStringLiteral("Error: ") + QString::number(status) : QString());
}
