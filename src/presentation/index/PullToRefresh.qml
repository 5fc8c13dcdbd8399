import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// A vertical scroller that reloads when pulled down past its threshold and let go; the wheel
// and the scroll bar scroll it as usual.
Item {
    id: root

    default property alias content: flick.flickableData
    property alias contentHeight: flick.contentHeight
    readonly property alias flickable: flick
    // How far the content has to be pulled down.
    property real threshold: 72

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

        onDraggingChanged: {
            if (!dragging && contentY - originY < -root.threshold)
                root.refreshRequested()
        }
        onContentYChanged: root.scrolled(contentY - originY, Math.max(0, contentHeight - height))
        onContentHeightChanged: root.scrolled(contentY - originY, Math.max(0, contentHeight - height))
    }

    // The pull, shown as a turning arrow that fills in as the threshold comes near.
    Rectangle {
        readonly property real pull: Math.max(0, -(flick.contentY - flick.originY))
        objectName: "pullIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull, root.threshold) - height - 4
        width: 36
        height: 36
        radius: 18
        color: AppTheme.white
        border.color: AppTheme.divider
        visible: pull > 0
        opacity: Math.min(1, pull / root.threshold)

        IconImage {
            anchors.centerIn: parent
            source: "qrc:/assets/icons/ui/refresh.svg"
            sourceSize.width: 20
            sourceSize.height: 20
            color: AppTheme.primary
            rotation: parent.pull * 3
        }
    }
}
