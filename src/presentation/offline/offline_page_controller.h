#pragma once

#include "presentation/offline/offline_list_model.h"
#include "shell/controller.h"

#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

class Navigator;

// The offline library ("/offline"): the books of the member stored at sign-in ("idUser") whose
// PDF has been downloaded, read from the local database only. Books whose access has ended
// are listed too: what is on the device can be read. A title search matches the text as typed,
// capitals included.
class OfflinePageController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OfflineListModel *offlineBooks READ offlineBooks CONSTANT)
    Q_PROPERTY(bool isSearchOpen READ isSearchOpen NOTIFY isSearchOpenChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)

public:
    static constexpr int kSearchDelayMs = 250;
    static constexpr int kClockTickMs = 30000;

    // Without a navigator, the application's own.
    explicit OfflinePageController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Reads the list again (with the search typed, if any); the reader calls it after a save.
    Q_INVOKABLE void onInit() override;
    void onClose() override;
    QCoro::Task<bool> loadBooks();

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void onSearch();
    // The close button of the search field: clears a typed search, else closes the field.
    Q_INVOKABLE void closeSearch();
    Q_INVOKABLE void openEntry(int row);
    // "Baca" of the sheet: closes it and opens the offline reader.
    Q_INVOKABLE void read(const QVariantMap &sheetArgument);
    // The back button: the splash screen, alone, checks the sign-in again.
    Q_INVOKABLE void back();

    [[nodiscard]] OfflineListModel *offlineBooks() const { return m_books; }
    [[nodiscard]] bool isSearchOpen() const { return m_isSearchOpen; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setClock(std::function<QDateTime()> clock) { m_books->setClock(std::move(clock)); }

signals:
    void isSearchOpenChanged();
    void searchTextChanged();

private:
    OfflineListModel *m_books;
    QString m_searchText;
    bool m_isSearchOpen = false;
    QTimer m_debounce;
    QTimer m_clockTick;
    // Each load counts; a slower, older one does not overwrite a newer list.
    quint64 m_load = 0;
};
