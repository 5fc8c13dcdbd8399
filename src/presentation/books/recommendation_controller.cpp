/*
 * Lists the recommended books. The first load shows the entries handed over as the route argument,
 * without a request, and a debounced search replaces them with a reload of the pinned query.
 */
#include "presentation/books/recommendation_controller.h"

#include "shared/record_argument.h"

using api::buku_perpustakaan::CatalogueQuery;
using api::buku_perpustakaan::Payload;

RecommendationController::RecommendationController(Navigator *navigator, QObject *parent)
    : BookListScreen(navigator, parent) {
    setSortToggle(true);
}

void RecommendationController::onInit() {
    QList<Payload> entries;
    const QVariantList handed = argument().toList();
    // Each route item is converted separately, and any item that does not convert to a Payload is
    // skipped, so a partly unreadable argument still shows the rest.
    for (const QVariant &item : handed)
        if (auto entry = RecordArgument::fromArgument<Payload>(item))
            entries.append(std::move(*entry));
    // The catalogue is set before the handed entries show, so a later reload of the list asks with
    // the same pinned query.
    setCatalogue(libraryId(), queryFor(QString()));
    m_books->showEntries(entries);
}

void RecommendationController::onSearch(const QString &text) {
    debounce(text, kSearchDelayMs);
}

void RecommendationController::runSearch(const QString &text) {
    if (!library())
        return;
    setCatalogue(libraryId(), queryFor(text));
    m_books->reload();
}

// The same query serves the first load (with empty text) and every search.
CatalogueQuery RecommendationController::queryFor(const QString &text) {
    CatalogueQuery query;
    query.pinnedOnly = true;
    query.filtersFirst = true;
    query.search = text;
    return query;
}

void RecommendationController::sort() {
    sortAndFlip(BookListModel::SortOrder::PriceHighFirst, BookListModel::SortOrder::PriceLowFirst);
}

QString RecommendationController::emptyText() const {
    return QStringLiteral("Tidak ada buku yang sedang direkomendasikan");
}
