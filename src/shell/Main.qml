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
        onActivated: Navigator.dismissTop()
    }
}
