import QtQuick
import QtQuick.Controls
import Toravi

// Base of every bottom-sheet route.
Popup {
    id: sheet
    property bool dismissible: true
    property real heightFactor: 0.75
    parent: Overlay.overlay
    modal: true
    // What is behind stays visible but dimmed: the sheet or dialog holds the keyboard and mouse.
    Overlay.modal: Rectangle { color: AppTheme.scrim }
    focus: true
    visible: true
    x: 0
    width: parent ? parent.width : 400
    height: parent ? parent.height * heightFactor : 300
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    background: Rectangle {
        color: "white"
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: "white" }
    }
    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 200; easing.type: Easing.OutCubic } }
    onClosed: Navigator.dismissTop()
}
