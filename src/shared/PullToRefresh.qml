import QtQuick
import QtQuick.Controls
import Toravi

// A vertical scroller that reloads when pulled down past the pull indicator's threshold and let
// go; the wheel and the scroll bar scroll it as usual.
Item {
    id: root

    default property alias content: flick.flickableData
    property alias contentHeight: flick.contentHeight
    readonly property alias flickable: flick

    signal refreshRequested()
    // The content moved: how far it is scrolled and how far it can scroll.
    signal scrolled(real offset, real maxOffset)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        ScrollBar.vertical: ScrollBar {}

        onContentYChanged: root.scrolled(contentY - originY, Math.max(0, contentHeight - height))
        onContentHeightChanged: root.scrolled(contentY - originY, Math.max(0, contentHeight - height))
    }

    PullIndicator {
        flickable: flick
        onRefreshRequested: root.refreshRequested()
    }
}
