#pragma once

#include "api/katalog_perpus/katalog_perpus_model.h"
#include "presentation/books/book_list_screen.h"
#include "presentation/home/category_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// "Semua Buku": every book of the library, narrowed by a category chosen in the category sheet
// and by a typed title.
class BooksController : public BookListScreen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY selectedCategoryChanged)
    // The search bar shows.
    Q_PROPERTY(bool isSearchVisible READ isSearchVisible NOTIFY isSearchVisibleChanged)
    // The categories of the sheet; loading until they arrive (the filter icon waits for them).
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    // Row of the chosen category in `categories`, -1 for none.
    Q_PROPERTY(int selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)

public:
    static inline const QString kTitle = QStringLiteral("Semua Buku ");

    explicit BooksController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The first load, and pull-to-refresh: every book, no category, whatever the field says.
    Q_INVOKABLE void onInit() override;
    // A keystroke in the search field.
    Q_INVOKABLE void search(const QString &text);
    // The search icon: shows or hides the search bar.
    Q_INVOKABLE void onSearch();
    Q_INVOKABLE void sortBooks();
    Q_INVOKABLE void showFilter();
    // A category of the sheet (its row), or -1 for none ("Hapus"). Choosing the category that
    // is already chosen does nothing.
    Q_INVOKABLE void changeCategory(int row);
    // The sheet's "Tutup".
    Q_INVOKABLE void closeFilter();

    QCoro::Task<bool> fetchCategories();

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool isSearchVisible() const { return m_searchVisible; }
    [[nodiscard]] CategoryListModel *categories() const { return m_categories; }
    [[nodiscard]] int selectedCategory() const { return m_selected; }
    // The text of the search field, as the last keystroke left it.
    [[nodiscard]] QString fieldText() const { return m_fieldText; }

signals:
    void isSearchVisibleChanged();
    void selectedCategoryChanged();

protected:
    void runSearch(const QString &text) override;

private:
    void setSelected(int row);

    CategoryListModel *m_categories;
    int m_selected = -1;
    bool m_searchVisible = false;
    QString m_fieldText;
    // Each category request counts; the answer of one that a refresh replaced is dropped.
    quint64 m_categoryRun = 0;
};
