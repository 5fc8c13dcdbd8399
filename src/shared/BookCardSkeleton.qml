import QtQuick
import Toravi

// Grey stand-in of a book card while the list loads.
Rectangle {
    id: root

    // Horizontal form, in place of a BookCardHorz.
    property bool horizontal: false

    width: horizontal ? (parent ? parent.width : 360) : CardMetrics.cardWidth
    // As tall as a book card of the same width.
    height: horizontal ? CardMetrics.horzCardHeight
                       : CardMetrics.cardHeight + CardMetrics.coverHeight
                         * (width / CardMetrics.cardWidth - 1)
    radius: CardMetrics.radius
    color: AppTheme.skeleton

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 1; to: 0.55; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.55; to: 1; duration: 700; easing.type: Easing.InOutQuad }
    }
}
