import QtQuick
import Toravi

// One slot of the tab bar: the tab's drawing above its label, in the library colour while
// selected and grey otherwise.
MouseArea {
    id: root

    property string label
    property string iconName
    property bool selected: false
    // The item itself; the slot reacts whether it shows or not.
    property bool shown: false
    readonly property color tint: selected ? AppTheme.primary : AppTheme.greyIcon

    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected

    Rectangle {
        anchors.fill: parent
        color: AppTheme.primary
        opacity: root.containsMouse && root.shown ? 0.05 : 0
    }
    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: root.activeFocus
    }

    Column {
        objectName: "tabItemContent"
        anchors.centerIn: parent
        spacing: 3
        opacity: root.shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 100; easing.type: Easing.InQuad }
        }

        Image {
            objectName: "tabItemIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
            sourceSize.width: 24
            sourceSize.height: 24
            source: HomeIcons.icon(root.iconName, root.tint)
        }
        Text {
            objectName: "tabItemLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            font: AppTextStyle.ts10Reg
            color: root.tint
        }
    }
}
