pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// The bar of the four tabs. Its slots always react; the items in them show only once the
// library is known, and fade in when it arrives.
Rectangle {
    id: root

    property var labels: []
    property var icons: []
    property int selectedIndex: 0
    property bool itemsShown: false

    signal tabClicked(int index)

    implicitHeight: 58
    color: AppTheme.white

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: AppTheme.divider
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            model: root.labels.length

            HomeFrameTabItem {
                required property int index
                objectName: "tabItem" + index
                width: root.width / Math.max(root.labels.length, 1)
                height: parent.height
                label: root.labels[index]
                iconName: root.icons[index] ?? ""
                selected: index === root.selectedIndex
                shown: root.itemsShown
                onClicked: root.tabClicked(index)
                activeFocusOnTab: true
                Accessible.onPressAction: root.tabClicked(index)
                Keys.onReturnPressed: root.tabClicked(index)
                Keys.onSpacePressed: root.tabClicked(index)
            }
        }
    }
}
