#pragma once

#include "reader/pdf_viewer_controller.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// The text of the page a viewer shows, for those who cannot see the page: a screen reader reads
// it as the description of the page, and the read-aloud voice speaks it.
//
// The text is the one the search extracts. A book whose whole text is already kept on disk is
// read from there; otherwise the page is extracted on a worker thread with a document of its
// own, so a page turn never waits for the PDF library on the UI thread. Fast page turns only
// extract the page the member stops at.
class PageText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PdfViewerController *viewer READ viewer WRITE setViewer NOTIFY viewerChanged)
    // The page's own text; empty while it is read and for a page without text.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(State state READ state NOTIFY textChanged)
    // What a screen reader says for the page: its text, or a short word on why there is none.
    Q_PROPERTY(QString description READ description NOTIFY textChanged)

public:
    enum State {
        NoBook,  // no document open
        Reading, // the page's text is being read
        Ready,   // `text` is the page's text (possibly empty: a page of pictures)
        Failed,  // the PDF gave no text
    };
    Q_ENUM(State)

    explicit PageText(QObject *parent = nullptr);
    ~PageText() override;

    [[nodiscard]] PdfViewerController *viewer() const { return m_viewer; }
    void setViewer(PdfViewerController *viewer);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString description() const;

    // Waits until no page is being read (tests).
    void waitForIdle();

signals:
    void viewerChanged();
    void textChanged();

private:
    struct Worker;
    void follow();
    void setResult(State state, const QString &text);
    void onRead(quint64 id, const QString &path, int page, bool ok, const QString &text);

    QPointer<PdfViewerController> m_viewer;
    QString m_text;
    State m_state = NoBook;
    // The pages of the open book read so far, by 1-based page.
    QString m_knownPath;
    QHash<int, QString> m_known;
    QThreadPool m_pool;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<std::atomic<quint64>> m_latest;
    quint64 m_lastId = 0;
};
