#pragma once

#include "reader/text_matcher.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The outcome of one text search as it grows: the hits found so far in page order, which of
// them is the current one (1-based; 0 before the first hit), and whether the search has
// completed. Every change is announced by changed(); a change of the current hit also by
// currentHitChanged(), on which the viewer moves to the hit's page.
class PdfTextSearchResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The viewer makes a result for each search")
    Q_PROPERTY(int currentInstanceIndex READ currentInstanceIndex NOTIFY changed)
    Q_PROPERTY(int totalInstanceCount READ totalInstanceCount NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool isSearchCompleted READ isSearchCompleted NOTIFY changed)
    Q_PROPERTY(QString query READ query CONSTANT)

public:
    explicit PdfTextSearchResult(QObject *parent = nullptr);
    PdfTextSearchResult(const QString &query, QObject *parent);

    // What was searched for.
    [[nodiscard]] QString query() const { return m_query; }

    [[nodiscard]] int currentInstanceIndex() const { return m_current; }
    [[nodiscard]] int totalInstanceCount() const { return int(m_hits.size()); }
    [[nodiscard]] bool hasResult() const { return !m_hits.isEmpty(); }
    [[nodiscard]] bool isSearchCompleted() const { return m_completed; }
    [[nodiscard]] const QList<TextHit> &hits() const { return m_hits; }
    // The current hit; only while hasResult().
    [[nodiscard]] TextHit currentHit() const;

    Q_INVOKABLE void nextInstance();
    Q_INVOKABLE void previousInstance();
    // Makes hit `index` (1-based) the current one; ignored outside the hits found.
    Q_INVOKABLE void setCurrentInstance(int index);
    // Forgets every hit and stops listening to the search.
    Q_INVOKABLE void clear();

    void addHits(const QList<TextHit> &hits);
    void setCompleted();
    [[nodiscard]] bool isCleared() const { return m_cleared; }

signals:
    void changed();
    void currentHitChanged();

private:
    QString m_query;
    QList<TextHit> m_hits;
    int m_current = 0;
    bool m_completed = false;
    bool m_cleared = false;
};
