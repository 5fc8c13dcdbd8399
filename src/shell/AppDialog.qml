import QtQuick
import QtQuick.Controls
import Toravi

// Base of every dialog route: modal, centred, closed through the navigator so that the route
// stack and the screen agree.
Dialog {
    id: dialog
    property bool dismissible: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // What is behind stays visible but dimmed: the sheet or dialog holds the keyboard and mouse.
    Overlay.modal: Rectangle { color: AppTheme.scrim }
    focus: true
    visible: true
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    // A close that did not come from the navigator (Escape, a tap outside) leaves the stack too.
    onClosed: Navigator.dismissTop()
}
