#pragma once

#include <QObject>

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class PdfViewerController;

// The panels that help the member find a way through the book: the grid of page thumbnails and
// the list of search hits. Which ones are open, and the jump a thumbnail makes.
class ReaderPanels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its panels")
    Q_PROPERTY(bool thumbnailsOpen READ thumbnailsOpen NOTIFY thumbnailsOpenChanged)
    Q_PROPERTY(bool hitsOpen READ hitsOpen NOTIFY hitsOpenChanged)

public:
    explicit ReaderPanels(PdfViewerController *viewer, QObject *parent = nullptr);

    [[nodiscard]] bool thumbnailsOpen() const { return m_thumbnailsOpen; }
    [[nodiscard]] bool hitsOpen() const { return m_hitsOpen; }

    Q_INVOKABLE void openThumbnails() { setThumbnailsOpen(true); }
    Q_INVOKABLE void closeThumbnails() { setThumbnailsOpen(false); }
    Q_INVOKABLE void toggleHits() { setHitsOpen(!m_hitsOpen); }
    Q_INVOKABLE void closeHits() { setHitsOpen(false); }
    // A thumbnail was chosen: the viewer shows its page (1-based), through `jump` when one is
    // set (so that Alt+Left comes back).
    Q_INVOKABLE void showPage(int page);
    void setJump(std::function<void(int)> jump) { m_jump = std::move(jump); }

signals:
    void thumbnailsOpenChanged();
    void hitsOpenChanged();

private:
    void setThumbnailsOpen(bool open);
    void setHitsOpen(bool open);

    QPointer<PdfViewerController> m_viewer;
    std::function<void(int)> m_jump;
    bool m_thumbnailsOpen = false;
    bool m_hitsOpen = false;
};
