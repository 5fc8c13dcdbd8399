pragma ComponentBehavior: Bound
import QtQuick
import Toravi

// One page of the page-by-page viewer, as large as the view: the page centred when it is
// smaller than the view, panned when it is larger, and placed around the zoom's point when its
// size changes.
Item {
    id: cell

    // What the viewer shares with its pages: the document, the layout, the point a zoom keeps in
    // place, whether the page is panned, and the colour of blank paper.
    required property PdfViewerController viewer
    required property ReaderView layout
    required property point zoomPoint
    required property bool pannable
    required property color paper
    required property int index
    readonly property int pageNumber: index + 1
    readonly property size fitted: cell.viewer.layoutRevision >= 0
                                   ? cell.viewer.displaySizeFor(pageNumber)
                                   : Qt.size(0, 0)
    readonly property real minX: Math.min(0, width - fitted.width)
    readonly property real minY: Math.min(0, height - fitted.height)
    // The size the page had when it was last placed, to zoom around a point.
    property size placedSize: Qt.size(0, 0)

    onFittedChanged: place()
    onWidthChanged: place()
    onHeightChanged: place()
    Component.onCompleted: place()

    // Puts the page in the view after its size or the view's changed: around the zoom's
    // point, centred when smaller than the view, with no gap at an edge when larger.
    function place() {
        const fx = placedSize.width > 0 ? fitted.width / placedSize.width : 1
        const fy = placedSize.height > 0 ? fitted.height / placedSize.height : 1
        const around = cell.zoomPoint
        sheet.x = cell.layout.placeAround(sheet.x, around.x, fx, fitted.width, width)
        sheet.y = cell.layout.placeAround(sheet.y, around.y, fy, fitted.height, height)
        placedSize = fitted
    }
    // The page's top (or its end) in view, as a turn shows it.
    function enter(atEnd) {
        sheet.y = cell.layout.placeAround(atEnd ? minY : 0, 0, 1, fitted.height, height)
    }
    // Pans the page by dy; false when the page's edge was already in view that way (and
    // the page is not moved).
    function scrollBy(dy) {
        if (fitted.height <= height + 0.5)
            return false
        const target = Math.max(minY, Math.min(0, sheet.y + dy))
        if (Math.abs(target - sheet.y) < 0.5)
            return false
        sheet.y = target
        return true
    }
    function panBy(dx) {
        sheet.x = Math.max(minX, Math.min(0, sheet.x + dx))
    }
    // Brings a spot of the page into view (the current match of a search).
    function reveal(area) {
        if (fitted.height > height && (sheet.y + area.y < 0
                                       || sheet.y + area.y + area.height > height))
            sheet.y = Math.max(minY, Math.min(0, height / 3 - area.y))
        if (fitted.width > width && (sheet.x + area.x < 0
                                     || sheet.x + area.x + area.width > width))
            sheet.x = Math.max(minX, Math.min(0, width / 3 - area.x))
    }

    PageSheet {
        id: sheet
        viewer: cell.viewer
        page: cell.pageNumber
        paper: cell.paper
        width: cell.fitted.width
        height: cell.fitted.height
        onCurrentMatchShown: area => cell.reveal(area)

        DragHandler {
            enabled: cell.pannable
            xAxis.minimum: cell.minX
            xAxis.maximum: cell.fitted.width <= cell.width ? sheet.x : 0
            yAxis.minimum: cell.minY
            yAxis.maximum: cell.fitted.height <= cell.height ? sheet.y : 0
        }
    }
}
