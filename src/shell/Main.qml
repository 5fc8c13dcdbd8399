import QtQuick
import QtQuick.Controls
import Toravi

// The window: the route stack as one delegate per entry, the snack bar above everything.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: AppFrame.title
    color: AppTheme.background
    font.family: "Roboto"

    Repeater {
        id: stack
        objectName: "routeStack"
        model: Navigator
        delegate: RouteHost {}
    }

    SnackbarHost {
        z: 1000
    }

    Shortcut {
        sequence: "Esc"
        onActivated: {
            if (Navigator.dismissTop())
                return
            // A screen opened over another to look at one thing (a book, the reader) is left
            // with Escape as well; forms and the tab frame stay, so typing is never lost.
            const host = stack.itemAt(Navigator.depth - 1)
            if (host && host.item && host.item.leavesOnEscape === true)
                Navigator.back()
        }
    }
}
