#pragma once

#include "presentation/reader/search_toolbar_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PdfViewerController;

// How the reader shows its book: full screen (header, app bar and bottom bar hidden), search
// mode (the search toolbar in place of the header, always full screen) with its "no match"
// cover, and the three tap zones over the viewer.
class ReaderModes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reader has its modes")
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool noSearchResult READ noSearchResult NOTIFY noSearchResultChanged)
    // A sample has no search.
    Q_PROPERTY(bool showSearchButton READ showSearchButton NOTIFY showSearchButtonChanged)

public:
    explicit ReaderModes(PdfViewerController *viewer, QObject *parent = nullptr);

    void setSample(bool sample);

    // The search button: search mode, which is also full screen.
    Q_INVOKABLE void startSearch();
    // What the search toolbar tells its reader.
    Q_INVOKABLE void onSearchEvent(SearchToolbarState::Event kind);
    // A tap on the viewer at `fraction` of its width: zones of 1 : 2 : 1.
    Q_INVOKABLE void tapAt(double fraction);
    Q_INVOKABLE void toggleFullScreen();
    // Escape: leaves search mode, else full screen. False when there was nothing to leave.
    Q_INVOKABLE bool leaveModes();

    [[nodiscard]] bool isFullScreen() const { return m_isFullScreen; }
    [[nodiscard]] bool isSearching() const { return m_isSearching; }
    [[nodiscard]] bool noSearchResult() const { return m_noSearchResult; }
    [[nodiscard]] bool showSearchButton() const { return !m_isSearching && !m_isSample; }

signals:
    void isFullScreenChanged();
    void isSearchingChanged();
    void noSearchResultChanged();
    void showSearchButtonChanged();
    // Search mode ended: the viewer goes back to the page the reader is on.
    void searchLeft();

private:
    void setFullScreen(bool on);
    void setSearching(bool on);
    void setNoSearchResult(bool on);

    QPointer<PdfViewerController> m_viewer;
    bool m_isSample = false;
    bool m_isFullScreen = false;
    bool m_isSearching = false;
    bool m_noSearchResult = false;
};
