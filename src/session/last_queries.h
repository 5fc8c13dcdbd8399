#pragma once

#include <QHash>
#include <QString>

// The last words each member searched for in each book, kept while the application runs so
// that the search of a book opened again starts from them. Never written to disk: a query can
// say what a student was looking for.
class LastQueries {
public:
    [[nodiscard]] QString of(const QString &member, const QString &book) const {
        return m_queries.value(key(member, book));
    }
    void keep(const QString &member, const QString &book, const QString &query) {
        m_queries.insert(key(member, book), query);
    }
    void clear() { m_queries.clear(); }

private:
    [[nodiscard]] static QString key(const QString &member, const QString &book) {
        return member + QChar(u'\n') + book;
    }
    QHash<QString, QString> m_queries;
};
