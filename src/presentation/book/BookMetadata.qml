import QtQuick
import QtQuick.Layouts
import Toravi

// The panel under the cover: room for the lower half of the cover, the title and synopsis,
// the facts, and the buttons.
Rectangle {
    id: root

    required property BookController controller
    property real topRoom: 120
    property real sidePadding: 16
    property real minimumHeight: 0

    height: Math.max(column.implicitHeight + topRoom + 32, minimumHeight)
    color: AppTheme.white
    radius: 24
    // Only the top corners are rounded.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    ColumnLayout {
        id: column
        x: root.sidePadding
        y: root.topRoom
        width: root.width - 2 * root.sidePadding
        spacing: 20

        BookDetail {
            Layout.fillWidth: true
            controller: root.controller
        }
        AppDivider {
            Layout.fillWidth: true
        }
        BookAbout {
            Layout.fillWidth: true
            controller: root.controller
        }
        BookButtons {
            Layout.fillWidth: true
            controller: root.controller
        }
    }
}
