#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The member's starred pages of the book, ascending (a page starred twice elsewhere shows
// twice), as the menu of starred pages lists them, and the star of the page on screen. They are
// kept in the local database under the book's id and the member's.
class StarredPages : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its starred pages")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(
        bool isCurrentPageStarred READ isCurrentPageStarred NOTIFY isCurrentPageStarredChanged)

public:
    enum Role {
        PageRole = Qt::UserRole + 1, // "page"
    };
    Q_ENUM(Role)

    explicit StarredPages(QObject *parent = nullptr);

    // Whose stars of which book these are.
    void setOwner(const QString &bookId, const QString &memberId);
    // The page on screen, whose star the bottom bar shows.
    void setCurrentPage(int page);

    // This book's starred pages for the member, ascending; nothing on a database error.
    [[nodiscard]] std::optional<QList<int>> getStaredPages() const;
    // Reads them again; on a database error they stay as they were.
    void reload();
    // Stars the page on screen, or unstars it (every row of it) when it is starred.
    Q_INVOKABLE void onStarChanged();

    [[nodiscard]] QList<int> pages() const { return m_pages; }
    [[nodiscard]] int count() const { return int(m_pages.size()); }
    [[nodiscard]] bool isCurrentPageStarred() const { return m_pages.contains(m_currentPage); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void isCurrentPageStarredChanged();

private:
    void setPages(std::optional<QList<int>> pages);

    QString m_bookId;
    QString m_memberId;
    QList<int> m_pages;
    int m_currentPage = 1;
};
