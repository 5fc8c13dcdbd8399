import QtQuick
import Toravi

// A link inside the text of the help and information screens: bold, in the library colour
// unless told otherwise, opened by a click, Enter or Space.
Text {
    id: link

    signal activated()

    font: AppTextStyle.ts12Bold
    color: AppTheme.primary
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.activated()

    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()
    Keys.onSpacePressed: link.activated()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }

    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: 3
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: link.activeFocus
    }
}
