#pragma once

#include "reader/pdf_search_result.h"
#include "reader/pdf_viewer_controller.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of the search toolbar, which lives as long as the toolbar does: the query, the
// result of the viewer's search and whether one is running. It tells its reader what happens
// through event().
class SearchToolbarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PdfViewerController *viewer READ viewer WRITE setViewer NOTIFY viewerChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool isSearchRunning READ isSearchRunning NOTIFY resultChanged)
    // The spinner: a search runs and has not completed.
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY resultChanged)
    Q_PROPERTY(bool hasMatch READ hasMatch NOTIFY resultChanged)
    // "n / m" while there is a match.
    Q_PROPERTY(QString matchText READ matchText NOTIFY resultChanged)

public:
    // What happened in the toolbar.
    enum class Event {
        QueryChanged,     // the member typed (the query is not empty)
        NoResultFound,    // the search ended without a match
        TextCleared,      // the cross button
        SearchCancelled,  // the back arrow
        NextInstance,     // on to the next match
        PreviousInstance, // back to the previous match
    };
    Q_ENUM(Event)

    explicit SearchToolbarState(QObject *parent = nullptr);
    ~SearchToolbarState() override;

    [[nodiscard]] PdfViewerController *viewer() const { return m_viewer; }
    void setViewer(PdfViewerController *viewer);
    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] bool isSearchRunning() const { return m_running; }
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] bool hasMatch() const;
    [[nodiscard]] QString matchText() const;
    [[nodiscard]] PdfTextSearchResult *result() const { return m_result; }

    // The member changed the query.
    Q_INVOKABLE void changeQuery(const QString &text);
    Q_INVOKABLE void submit();
    // The cross button.
    Q_INVOKABLE void clearText();
    // The back arrow.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

signals:
    void event(SearchToolbarState::Event kind);
    void viewerChanged();
    void queryChanged();
    void resultChanged();

private:
    void forgetResult();
    void onResultChanged();

    QPointer<PdfViewerController> m_viewer;
    QPointer<PdfTextSearchResult> m_result;
    QString m_query;
    bool m_running = false;
    bool m_reportedNoResult = false;
};
