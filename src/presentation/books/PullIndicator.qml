import QtQuick
import QtQuick.Controls.impl
import Toravi

// Pull-to-refresh of a list view: the list pulled down past the threshold and let go asks for
// a refresh; the pull shows as a turning arrow that fills in as the threshold comes near.
Rectangle {
    id: root

    required property Flickable flickable
    property real threshold: 72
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
