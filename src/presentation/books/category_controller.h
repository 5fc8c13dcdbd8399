#pragma once

#include "api/katalog_perpus/katalog_perpus_model.h"
#include "presentation/books/book_list_screen.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The books of one category (the route argument), searchable by title and sortable by title.
class CategoryController : public BookListScreen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY categoryChanged)

public:
    explicit CategoryController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The first load, and pull-to-refresh: the category's first page.
    Q_INVOKABLE void onInit() override;
    // A keystroke in the search field.
    Q_INVOKABLE void onSearch(const QString &text);
    // By title, A to Z first, then Z to A, and so on.
    Q_INVOKABLE void sort();

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString emptyText() const override;
    [[nodiscard]] const std::optional<api::katalog_perpus::KatalogBukuPerpustakaan> &
    category() const {
        return m_category;
    }

signals:
    void categoryChanged();

protected:
    void runSearch(const QString &text) override;

private:
    [[nodiscard]] api::buku_perpustakaan::CatalogueQuery queryFor(const QString &text) const;
    void onFailed(const QString &title, const QString &message, int status, bool firstPage);

    std::optional<api::katalog_perpus::KatalogBukuPerpustakaan> m_category;
    // The first page on its way is the screen's first load (a failure is reported), not a
    // search (whose failure leaves the placeholders, silently).
    bool m_firstLoad = false;
};
