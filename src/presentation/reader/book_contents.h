#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class JumpHistory;
class PdfViewerController;

// "Daftar Isi": the book's own outline, as the PDF gives it, flattened into one list in reading
// order with each entry's depth. The entry of the section on screen is marked: the last entry
// that starts on or before the page on screen. Choosing an entry jumps there (a jump the member
// can go back from) and closes the panel.
class BookContents : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its contents")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The row of the section on screen, or -1.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // "title"
        LevelRole,                    // "level": 0 for the top entries
        PageRole,                     // "page": 1-based
        PageTextRole,                 // "pageText": the printed number, else the plain one
        CurrentRole,                  // "current"
    };
    Q_ENUM(Role)

    static inline const QString kEmptyText = QStringLiteral("Buku ini tidak memiliki daftar isi.");

    struct Entry {
        QString title;
        int level = 0;
        int page = 1;
    };

    BookContents(PdfViewerController *viewer, JumpHistory *jumps, QObject *parent = nullptr);

    // The panel.
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    // Jumps to the entry of `row` and closes the panel; nothing for a row that is not there.
    Q_INVOKABLE void activate(int row);

    [[nodiscard]] int count() const { return int(m_entries.size()); }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    [[nodiscard]] QString emptyText() const { return kEmptyText; }
    [[nodiscard]] QList<Entry> entries() const { return m_entries; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void currentIndexChanged();
    void isOpenChanged();

private:
    void reload();
    void followPage();

    QPointer<PdfViewerController> m_viewer;
    QPointer<JumpHistory> m_jumps;
    QList<Entry> m_entries;
    int m_currentIndex = -1;
    bool m_isOpen = false;
};
