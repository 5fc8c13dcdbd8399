import QtQuick
import QtQuick.Window
import Toravi

// The whole reader screen, shared by the readers: app bar, header (or the search toolbar),
// viewer and bottom bar. Keys: Left / Right turn pages, Page Up / Page Down and Space /
// Shift+Space too (after the rest of a page larger than the view), Up / Down scroll, Home / End,
// Ctrl+F search, F3 / Shift+F3 next and previous match, Ctrl+G go to page, F11 or F full
// screen, Escape leaves search and full screen, Alt+Left / Alt+Right back and forward across
// jumps, Ctrl+M day, night and sepia in turn, Ctrl+1 / 2 / 3 the layouts, Ctrl+= / Ctrl+- zoom,
// Ctrl+0 fits.
FocusScope {
    id: root

    required property BookReaderController controller
    // The reader's app bar, placed at the top.
    property Item appBar
    // The search toolbar while it shows.
    property SearchToolbar toolbar: null
    // What shows under the app bar: the header, the search toolbar, or nothing in full screen.
    readonly property Item headerItem: headerLoader.item as Item

    objectName: "readerScreen"
    focus: true

    // Time away from the book is not reading time.
    readonly property bool windowShown: Window.window !== null
                                        && Window.window.visibility !== Window.Minimized
                                        && Window.window.visibility !== Window.Hidden
    onWindowShownChanged: controller.clock.setWindowShown(windowShown)
    Component.onCompleted: {
        controller.clock.setWindowShown(windowShown)
        placeAppBar()
    }
    onAppBarChanged: placeAppBar()
    function placeAppBar() {
        if (!root.appBar)
            return
        root.appBar.parent = appBarHolder
        root.appBar.width = Qt.binding(() => appBarHolder.width)
    }

    Rectangle {
        anchors.fill: parent
        color: root.controller.look.isDay ? AppTheme.background : root.controller.look.background
    }

    Column {
        id: column
        anchors.fill: parent

        Item {
            id: appBarHolder
            width: parent.width
            height: root.appBar ? root.appBar.height : 0
        }
        // Loaded anew each time it shows, so the search starts blank and the header is fresh.
        Loader {
            id: headerLoader
            width: parent.width

            readonly property string piece: root.controller.modes.isSearching
                                            ? "SearchToolbar.qml"
                                            : root.controller.modes.isFullScreen ? ""
                                                                                 : "ReadHeader.qml"
            onPieceChanged: load()
            Component.onCompleted: load()
            onLoaded: root.toolbar = headerLoader.item as SearchToolbar

            function load() {
                if (piece.length === 0)
                    source = ""
                else
                    setSource(Qt.resolvedUrl(piece), { controller: root.controller })
            }
        }
        ReaderBody {
            id: body
            width: parent.width
            height: column.height - appBarHolder.height - headerLoader.height - bottomBar.height
            controller: root.controller
        }
        ReadBottomBar {
            id: bottomBar
            width: parent.width
            controller: root.controller
        }
    }

    BookContentsPanel {
        controller: root.controller
        onClosed: root.forceActiveFocus()
    }

    // A panel that closes gives the keys back to the page.
    Connections {
        target: root.controller.panels
        function onThumbnailsOpenChanged() {
            if (!root.controller.panels.thumbnailsOpen)
                root.forceActiveFocus()
        }
        function onHitsOpenChanged() {
            if (!root.controller.panels.hitsOpen)
                root.forceActiveFocus()
        }
    }

    // Escape is the window's shortcut for closing dialogs; while there is a mode to leave, the
    // reader takes it.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Escape
                && (root.controller.modes.isSearching || root.controller.modes.isFullScreen)
    }

    Keys.onPressed: event => {
        event.accepted = false
        const viewer = root.controller.viewer
        const ctrl = event.modifiers & Qt.ControlModifier
        const toolbar = root.toolbar
        if (event.modifiers & Qt.AltModifier) {
            if (event.key === Qt.Key_Left)
                event.accepted = root.controller.jumps.back()
            else if (event.key === Qt.Key_Right)
                event.accepted = root.controller.jumps.forward()
            return
        }
        const view = body.view
        switch (event.key) {
        case Qt.Key_Right:
            viewer.nextPage()
            break
        case Qt.Key_Left:
            viewer.previousPage()
            break
        case Qt.Key_PageDown:
            view.pageForward()
            break
        case Qt.Key_PageUp:
            view.pageBackward()
            break
        case Qt.Key_Space:
            if (event.modifiers & Qt.ShiftModifier)
                view.pageBackward()
            else
                view.pageForward()
            break
        case Qt.Key_Down:
            view.scrollBy(-view.step)
            break
        case Qt.Key_Up:
            view.scrollBy(view.step)
            break
        case Qt.Key_1:
        case Qt.Key_2:
        case Qt.Key_3:
            if (!ctrl)
                return
            root.controller.view.select(event.key - Qt.Key_1)
            break
        case Qt.Key_Home:
            viewer.firstPage()
            break
        case Qt.Key_End:
            viewer.lastPage()
            break
        case Qt.Key_F:
            if (ctrl) {
                root.controller.modes.startSearch()
                if (root.toolbar)
                    root.toolbar.focusQuery()
            } else {
                root.controller.modes.toggleFullScreen()
            }
            break
        case Qt.Key_M:
            if (!ctrl)
                return
            root.controller.look.cycle()
            break
        case Qt.Key_F11:
            root.controller.modes.toggleFullScreen()
            break
        case Qt.Key_G:
            if (!ctrl)
                return
            root.controller.goToPage.open()
            break
        case Qt.Key_F3:
            if (!toolbar)
                return
            if (event.modifiers & Qt.ShiftModifier)
                toolbar.previous()
            else
                toolbar.next()
            break
        case Qt.Key_Escape:
            if (!root.controller.modes.leaveModes())
                return
            root.forceActiveFocus()
            break
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            if (!ctrl)
                return
            view.zoomBy(true, view.width / 2, view.height / 2)
            break
        case Qt.Key_Minus:
            if (!ctrl)
                return
            view.zoomBy(false, view.width / 2, view.height / 2)
            break
        case Qt.Key_0:
            if (!ctrl)
                return
            view.fit()
            break
        default:
            return
        }
        event.accepted = true
    }
}
