import QtQuick
import QtQuick.Controls.impl
import Toravi

// The one pull-to-refresh of the application, beside a scrolling view (a sibling in the same
// parent): the view pulled down past its top by more than the threshold and let go asks for a
// refresh; the pull shows as a turning arrow that fills in as the threshold comes near. The view
// must let itself be dragged over its bounds (Flickable.DragOverBounds) to be pulled at all.
Rectangle {
    id: root

    required property Flickable flickable
    readonly property real threshold: 72
    readonly property real pull: Math.max(0, -(flickable.contentY - flickable.originY
                                                  + flickable.topMargin))

    signal refreshRequested()

    objectName: "pullIndicator"
    anchors.horizontalCenter: parent.horizontalCenter
    y: flickable.y + Math.min(pull, threshold) - height - 4
    z: 2
    width: 36
    height: 36
    radius: 18
    color: AppTheme.white
    border.color: AppTheme.divider
    visible: pull > 0
    opacity: Math.min(1, pull / threshold)

    Connections {
        target: root.flickable
        function onDraggingChanged() {
            if (!root.flickable.dragging && root.pull > root.threshold)
                root.refreshRequested()
        }
    }

    IconImage {
        anchors.centerIn: parent
        source: "qrc:/assets/icons/ui/refresh.svg"
        sourceSize.width: 20
        sourceSize.height: 20
        color: AppTheme.primary
        rotation: root.pull * 3
    }
}
