import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// A round icon button of the reader's bars, with an optional tooltip.
ToolButton {
    id: root

    property url iconSource
    property color iconColor: AppTheme.textStrong
    property string tip
    property real iconSize: 24

    implicitWidth: 44
    implicitHeight: 44
    // Reached with Tab, never taken by a click: the arrow keys keep turning pages after one.
    focusPolicy: Qt.TabFocus
    Accessible.name: tip
    // Qt 6.4 offers a screen reader "Press" on a button but does not click it by itself.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    ToolTip.visible: tip.length > 0 && hovered
    ToolTip.text: tip
    ToolTip.delay: 600

    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            width: root.iconSize
            height: root.iconSize
            sourceSize.width: root.iconSize
            sourceSize.height: root.iconSize
            source: root.iconSource
            color: root.iconColor
        }
    }
}
