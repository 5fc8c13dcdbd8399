#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PdfViewerController;

// Where the member was before each jump (the contents, go-to-page, "Terakhir Dibaca", a
// starred page, a thumbnail, a search hit), so that Alt+Left goes back there and Alt+Right
// forward again, as in a web browser. A page turn is not a jump and is not recorded.
class JumpHistory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its history")
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)

public:
    // The oldest places are forgotten past this many.
    static constexpr int kMaxPlaces = 100;

    explicit JumpHistory(PdfViewerController *viewer, QObject *parent = nullptr);

    // Moves the viewer to `page` (1-based) and remembers the page left, unless it is the page
    // already on screen. Every jump the member asks for goes through here.
    Q_INVOKABLE void jumpTo(int page);
    // Back to the page left by the last jump; false when there is none.
    Q_INVOKABLE bool back();
    // Forward again after back(); false when there is nothing to go forward to.
    Q_INVOKABLE bool forward();
    // Forgets every place (another book).
    void clear();
    // A search moves the viewer from hit to hit, none of them a jump of its own; a search left
    // on another page than the one it started on counts as one jump, from that page.
    void searchStarted();
    void searchLeft();

    [[nodiscard]] bool canGoBack() const { return !m_back.isEmpty(); }
    [[nodiscard]] bool canGoForward() const { return !m_forward.isEmpty(); }

signals:
    void changed();

private:
    // Moves the viewer to the place taken from `from`, keeping the page left in `to`.
    bool travel(QList<int> &from, QList<int> &to);
    // Keeps `page` as the place left by a new jump.
    void remember(int page);

    QPointer<PdfViewerController> m_viewer;
    QList<int> m_back;
    QList<int> m_forward;
    // The page the running search started on; 0 while none runs.
    int m_searchStart = 0;
};
