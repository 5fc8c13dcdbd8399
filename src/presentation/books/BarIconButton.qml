import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// An action of a list screen's app bar: an icon in the colour that reads on the library colour.
ToolButton {
    id: root
    // Qt 6.4's buttons do not click on an assistive tool's "Press" by themselves.
    Accessible.onPressAction: if (enabled) clicked()
    property url iconSource
    width: 44
    height: 44
    focusPolicy: Qt.TabFocus
    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            source: root.iconSource
            sourceSize.width: 24
            sourceSize.height: 24
            color: AppTheme.appBarForeground
        }
    }
}
