pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Toravi

// The viewer: one page at a time, pages side by side and turned horizontally, no gap. The page
// is fitted to the view and rendered at the screen's pixel density; zoomed in, it is panned
// with a drag or the wheel, and the wheel turns the page once the page edge is reached.
// Matches of a search are drawn over the page in the library colour, the current one stronger.
Item {
    id: root

    required property PdfViewerController viewer
    // The colour of a page while it is rendered.
    property color paper: AppTheme.white
    // The text of the page on screen, read out by screen readers as the page's description.
    property PageText pageText: null
    // Left unset, the view turns pages itself; a reader hands its tap handling here.
    signal tapped(real fraction)

    readonly property bool zoomed: viewer.zoom > 1.001
    property real wheelSum: 0

    objectName: "pdfView"
    clip: true

    function turnByWheel(dy) {
        root.wheelSum += dy
        if (root.wheelSum <= -120) {
            root.wheelSum = 0
            root.viewer.nextPage()
        } else if (root.wheelSum >= 120) {
            root.wheelSum = 0
            root.viewer.previousPage()
        }
    }

    onWidthChanged: viewer.setViewport(width, height, Screen.devicePixelRatio)
    onHeightChanged: viewer.setViewport(width, height, Screen.devicePixelRatio)
    Component.onCompleted: viewer.setViewport(width, height, Screen.devicePixelRatio)

    ListView {
        id: pages
        objectName: "pdfPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        interactive: !root.zoomed
        spacing: 0
        cacheBuffer: Math.max(0, width)
        model: root.viewer.pageCount
        currentIndex: root.viewer.currentPage - 1
        // A swipe that settles on another page reports it; a jump arrives as currentPage.
        onCurrentIndexChanged: {
            if (currentIndex >= 0 && currentIndex + 1 !== root.viewer.currentPage)
                root.viewer.showPage(currentIndex + 1)
        }

        delegate: Item {
            id: cell

            required property int index
            readonly property int pageNumber: index + 1
            readonly property size fitted: root.viewer.layoutRevision >= 0
                                           ? root.viewer.displaySizeFor(pageNumber)
                                           : Qt.size(0, 0)
            readonly property real minX: Math.min(0, width - fitted.width)
            readonly property real minY: Math.min(0, height - fitted.height)

            width: pages.width
            height: pages.height

            PdfPageItem {
                id: pageItem
                objectName: "pdfPage" + cell.pageNumber
                viewer: root.viewer
                page: cell.pageNumber
                width: cell.fitted.width
                height: cell.fitted.height
                x: cell.fitted.width <= cell.width ? (cell.width - width) / 2 : 0
                y: cell.fitted.height <= cell.height ? (cell.height - height) / 2 : 0

                // Blank paper while the page is rendered.
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    color: root.paper
                }

                Repeater {
                    model: root.viewer.highlightRevision >= 0 && cell.fitted.width > 0
                           ? root.viewer.highlightsFor(cell.pageNumber) : []
                    delegate: Rectangle {
                        required property var modelData
                        objectName: modelData.current ? "currentMatch" : "otherMatch"
                        x: modelData.x * pageItem.width
                        y: modelData.y * pageItem.height
                        width: modelData.width * pageItem.width
                        height: modelData.height * pageItem.height
                        color: AppTheme.primary
                        opacity: modelData.current ? 0.5 : 0.25
                    }
                }

                DragHandler {
                    enabled: root.zoomed
                    xAxis.minimum: cell.minX
                    xAxis.maximum: cell.fitted.width <= cell.width ? pageItem.x : 0
                    yAxis.minimum: cell.minY
                    yAxis.maximum: cell.fitted.height <= cell.height ? pageItem.y : 0
                }
            }

            // Zoomed in, the wheel pans the page and turns it at the page edge.
            function wheel(dx, dy) {
                if (!root.zoomed) {
                    root.turnByWheel(dy)
                    return
                }
                const atTop = pageItem.y >= 0 || cell.fitted.height <= cell.height
                const atBottom = pageItem.y <= cell.minY || cell.fitted.height <= cell.height
                if ((dy < 0 && atBottom) || (dy > 0 && atTop)) {
                    root.turnByWheel(dy)
                    return
                }
                root.wheelSum = 0
                if (cell.fitted.height > cell.height)
                    pageItem.y = Math.max(cell.minY, Math.min(0, pageItem.y + dy / 2))
                if (cell.fitted.width > cell.width)
                    pageItem.x = Math.max(cell.minX, Math.min(0, pageItem.x + dx / 2))
            }
        }
    }

    // The layer of the tap zones, over the pages. Its handlers only watch: a swipe still
    // reaches the pages under it, and the zones see the taps.
    Item {
        objectName: "pdfTapLayer"
        anchors.fill: parent
        // The page as a document; the keys turn its pages.
        Accessible.role: Accessible.Document
        Accessible.name: "Halaman " + root.viewer.currentPage + " dari " + root.viewer.pageCount
        Accessible.description: root.pageText ? root.pageText.description : ""

        WheelHandler {
            objectName: "pdfWheel"
            target: null
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                if (event.modifiers & Qt.ControlModifier) {
                    if (event.angleDelta.y > 0)
                        root.viewer.zoomIn()
                    else if (event.angleDelta.y < 0)
                        root.viewer.zoomOut()
                    return
                }
                const cell = pages.currentItem
                if (cell)
                    cell.wheel(event.angleDelta.x, event.angleDelta.y)
            }
        }

        TapHandler {
            objectName: "pdfTapZones"
            onTapped: eventPoint => root.tapped(eventPoint.position.x / root.width)
        }
    }
}
