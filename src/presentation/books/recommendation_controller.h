#pragma once

#include "presentation/books/book_list_screen.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// "Rekomendasi Buku": the pinned books, first those the home screen hands over (the route
// argument), then the pages after them; searchable by title, sortable by price.
class RecommendationController : public BookListScreen {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecommendationController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The first load, and pull-to-refresh: the books handed over, without a request.
    Q_INVOKABLE void onInit() override;
    // A keystroke in the search field.
    Q_INVOKABLE void onSearch(const QString &text);
    // By price, lowest first, then highest first, and so on.
    Q_INVOKABLE void sort();

    [[nodiscard]] QString emptyText() const override;

protected:
    void runSearch(const QString &text) override;

private:
    [[nodiscard]] static api::buku_perpustakaan::CatalogueQuery queryFor(const QString &text);
};
