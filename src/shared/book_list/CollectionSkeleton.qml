pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// Stand-in of a collection card while the list loads: the cover's placeholder beside three
// grey bars.
Item {
    id: root

    height: CardMetrics.horzCardHeight

    BookCardSkeleton {
        id: cover
        width: CardMetrics.horzCoverWidth
        height: parent.height
    }
    Column {
        id: bars
        anchors.left: cover.right
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Repeater {
            model: [0.8, 0.55, 0.35]
            Rectangle {
                required property real modelData
                width: bars.width * modelData
                height: 12
                radius: 4
                color: AppTheme.skeleton
            }
        }
    }
}
