pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The banners full-screen over a dimmed background: one per page, shown whole, zoomable up to
// five times by pinching, by double taps (1, 2, 4, back to 1) or by Ctrl and the wheel. The
// arrow keys page, Escape and the close button leave.
Popup {
    id: viewer
    objectName: "largeBanner"

    // {"ids": [asset ids], "index": the banner to open at}, as the route's argument.
    property var argument: ({})

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 400
    height: parent ? parent.height : 400
    padding: 0
    modal: true
    focus: true
    visible: true
    closePolicy: Popup.CloseOnEscape
    background: Item {}
    Overlay.modal: Rectangle { color: AppTheme.scrim }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    onClosed: Navigator.dismissTop()

    Component.onCompleted: {
        argument = Navigator.currentArgument
        pages.ids = argument && argument.ids ? argument.ids : []
        pager.currentIndex = argument && argument.index !== undefined ? argument.index : 0
        pager.positionViewAtIndex(pager.currentIndex, ListView.Beginning)
    }

    BannerCarousel {
        id: pages
        current: pager.currentIndex
    }

    function resetZoom() {
        zoomer.scale = 1
        zoomer.x = 0
        zoomer.y = 0
    }

    // Zooms to `scale` keeping the point (in the area's coordinates) where it is.
    function zoomAt(scale, point) {
        const s = Math.max(1, Math.min(scale, pages.maxScale))
        if (s === 1) {
            resetZoom()
            return
        }
        const cx = (point.x - zoomer.x) / zoomer.scale
        const cy = (point.y - zoomer.y) / zoomer.scale
        zoomer.scale = s
        zoomer.x = clampPan(point.x - cx * s, area.width, s)
        zoomer.y = clampPan(point.y - cy * s, area.height, s)
    }

    function clampPan(value, extent, scale) {
        return Math.max(extent - extent * scale, Math.min(value, 0))
    }

    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onLeftPressed: if (zoomer.scale === 1) pager.decrementCurrentIndex()
        Keys.onRightPressed: if (zoomer.scale === 1) pager.incrementCurrentIndex()

        ToolButton {
            id: closeButton
            objectName: "largeBannerClose"
            Accessible.onPressAction: if (enabled) clicked()
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 44
            height: 44
            Accessible.name: "Tutup"
            contentItem: Item {
                IconImage {
                    anchors.centerIn: parent
                    source: "qrc:/assets/icons/ui/close.svg"
                    sourceSize.width: 28
                    sourceSize.height: 28
                    color: AppTheme.white
                }
            }
            onClicked: Navigator.back()
        }

        Item {
            id: area
            objectName: "largeBannerArea"
            // Read like a document: swipes and the arrow keys turn its pages.
            Accessible.role: Accessible.Document
            Accessible.name: "Banner " + (pager.currentIndex + 1) + " dari " + pager.count
            anchors.top: closeButton.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            clip: true

            Item {
                id: zoomer
                objectName: "largeBannerZoom"
                width: area.width
                height: area.height
                transformOrigin: Item.TopLeft

                ListView {
                    id: pager
                    objectName: "largeBannerPager"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    snapMode: ListView.SnapOneItem
                    highlightRangeMode: ListView.StrictlyEnforceRange
                    highlightMoveDuration: 250
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: zoomer.scale === 1
                    model: pages.ids

                    delegate: AssetImage {
                        required property int index
                        width: pager.width
                        height: pager.height
                        address: pages.imageUrl(index)
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        sourceSize.width: Math.ceil(width * 2)
                        sourceSize.height: Math.ceil(height * 2)
                    }
                }
            }

            PinchHandler {
                target: null
                property real startScale: 1
                onActiveChanged: {
                    if (active) {
                        startScale = zoomer.scale
                    } else if (zoomer.scale === 1) {
                        viewer.resetZoom()
                    }
                }
                onUpdated: {
                    if (active)
                        viewer.zoomAt(startScale * activeScale, centroid.position)
                }
            }
            DragHandler {
                // Moves a zoomed picture; without zoom the pager takes the drag.
                target: null
                enabled: zoomer.scale > 1
                property point from
                onActiveChanged: if (active) from = Qt.point(zoomer.x, zoomer.y)
                onTranslationChanged: {
                    if (!active)
                        return
                    zoomer.x = viewer.clampPan(from.x + translation.x, area.width, zoomer.scale)
                    zoomer.y = viewer.clampPan(from.y + translation.y, area.height, zoomer.scale)
                }
            }
            TapHandler {
                onDoubleTapped: eventPoint => {
                    viewer.zoomAt(pages.doubleTapScale(zoomer.scale), eventPoint.position)
                }
            }
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: event => viewer.zoomAt(zoomer.scale * (event.angleDelta.y > 0 ? 1.25 : 0.8),
                                                Qt.point(event.x, event.y))
            }
        }
    }
}
