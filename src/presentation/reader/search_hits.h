#pragma once

#include "reader/pdf_search_result.h"

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class LastQueries;
class PdfViewerController;

// The hits of the viewer's search as a list, one row per hit in page order, growing as the
// search streams them: the page (its printed label when the book has its own), the words around
// the hit with the hit in bold, and whether it is the current hit. Choosing a row makes its hit
// the current one, which the viewer shows like "next" does. It also keeps, for the session, the
// last query searched in the book, so that the search of the book opened again starts from it.
class SearchHits : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader lists its search hits")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "n hasil"; empty while no search runs.
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    // Row of the current hit; -1 without one.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(bool hasSearch READ hasSearch NOTIFY countChanged)
    Q_PROPERTY(QString lastQuery READ lastQuery NOTIFY lastQueryChanged)

public:
    enum Role {
        PageRole = Qt::UserRole + 1, // 1-based
        PageTextRole,                // "Halaman 12", or the printed label
        SnippetRole,                 // styled text
        AccessibleTextRole,          // page and words, without markup
        CurrentRole,
    };
    Q_ENUM(Role)

    explicit SearchHits(PdfViewerController *viewer, QObject *parent = nullptr);

    // Where the queries are kept, and whose book this is.
    void setMemory(LastQueries *memory, const QString &member, const QString &book);
    [[nodiscard]] QString lastQuery() const { return m_lastQuery; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return m_rows; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] int currentRow() const { return m_currentRow; }
    [[nodiscard]] bool hasSearch() const { return m_result != nullptr; }

    // The member chose a row: its hit becomes the current one.
    Q_INVOKABLE void activate(int row);

signals:
    void countChanged();
    void currentRowChanged();
    void lastQueryChanged();

private:
    void followSearch();
    void takeNewHits();
    void setCurrentRow(int row);
    [[nodiscard]] QString pageTextOf(int page) const;
    [[nodiscard]] QString pageNameOf(int page) const;

    QPointer<PdfViewerController> m_viewer;
    QPointer<PdfTextSearchResult> m_result;
    int m_rows = 0;
    int m_currentRow = -1;
    LastQueries *m_memory = nullptr;
    QString m_member;
    QString m_book;
    QString m_lastQuery;
    // Read from the document only for the rows on screen, and kept for the next rows, which
    // mostly share the page.
    mutable QCache<int, QString> m_pageTexts{16};
    mutable QHash<int, QString> m_pageNames;
};
