#pragma once

#include "presentation/books/book_list_screen.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// "Pencarian": every book of the library by title, as a list of horizontal cards. While a new
// search is on its way the previous results stay.
class SearchPageController : public BookListScreen {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SearchPageController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The first load: the empty search, after the usual pause.
    Q_INVOKABLE void onInit() override;
    // A keystroke in the search field.
    Q_INVOKABLE void search(const QString &text);
    // By price, highest first, then lowest first, and so on.
    Q_INVOKABLE void sortBooks();

protected:
    void runSearch(const QString &text) override;
};
