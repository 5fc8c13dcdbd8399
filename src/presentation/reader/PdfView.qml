pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Toravi

// The viewer, in the layout the member chose. One page at a time ("Satu Halaman", and "Lebar
// Layar" with the page fitted to the width): pages side by side, turned horizontally; a page
// larger than the view is panned with a drag, the wheel or the keys, and turns at its edge to
// the next page's top (the previous page's end going back). "Gulir Terus": the pages one under
// another, scrolled continuously; the page on screen is the one covering most of the view, and
// a turn or a jump scrolls to the page's top. Ctrl+wheel zooms around the pointer.
Item {
    id: root

    required property PdfViewerController viewer
    required property ReaderView layout
    // The colour of a page while it is rendered.
    property color paper: AppTheme.white
    // The text of the page on screen, read out by screen readers as the page's description.
    property PageText pageText: null
    // Left unset, the view turns pages itself; a reader hands its tap handling here.
    signal tapped(real fraction)

    readonly property bool continuous: layout.isContinuous
    readonly property bool zoomed: viewer.zoom > 1.001
    // The page on screen can be larger than the view: it is panned instead of swiped.
    readonly property bool pannable: zoomed || layout.isFitWidth
    property real wheelSum: 0
    // The point a zoom keeps in place, in the view: the pointer, or the view's centre.
    property point zoomPoint: Qt.point(width / 2, height / 2)
    // The next page shown by a turn shows its end (the member went back past a page's top).
    property bool enterAtEnd: false
    // Scrolled view: the horizontal pan of pages wider than the view, the page and the spot on
    // it to keep in place when the pages change size, and whether the view is being moved to a
    // page (and not by the member).
    property real panX: 0
    property var keep: null
    property bool positioning: false
    // The current match to bring into view once the scrolled view has moved.
    property var pendingReveal: null
    property int revealChecks: 0
    // The scrolled view shows the page on screen: from then on its scrolling moves the page.
    property bool scrollReady: false
    property bool followingScroll: false
    // A scroll step of the arrow keys and the wheel, in pixels.
    readonly property real step: 60

    objectName: "pdfView"
    clip: true

    onWidthChanged: viewer.setViewport(width, height, Screen.devicePixelRatio)
    onHeightChanged: viewer.setViewport(width, height, Screen.devicePixelRatio)
    Component.onCompleted: viewer.setViewport(width, height, Screen.devicePixelRatio)

    // Zooms in or out keeping the point at (x, y) of the view where it is.
    function zoomBy(zoomIn, x, y) {
        root.zoomPoint = Qt.point(x, y)
        if (root.continuous)
            root.keepAt(y)
        if (zoomIn)
            root.viewer.zoomIn()
        else
            root.viewer.zoomOut()
        root.zoomPoint = Qt.point(width / 2, height / 2)
    }
    // Back to the page fitted to the view (or its width).
    function fit() {
        root.zoomPoint = Qt.point(width / 2, height / 2)
        if (root.continuous)
            root.keepAt(0)
        root.viewer.zoom = 1
    }

    // The page turn keys: the rest of a page larger than the view first, then the next page.
    function pageForward() {
        const cell = pages.currentItem as PageCell
        if (!root.continuous && cell && cell.scrollBy(-(height * 0.9)))
            return
        root.viewer.nextPage()
    }
    function pageBackward() {
        const cell = pages.currentItem as PageCell
        if (!root.continuous && cell && cell.scrollBy(height * 0.9))
            return
        root.enterAtEnd = !root.continuous
        root.viewer.previousPage()
        root.enterAtEnd = false
    }
    // The arrow keys and the wheel: a small step, turning the page at its edge.
    function scrollBy(dy) {
        if (root.continuous) {
            scroller.contentY = root.withinScroll(scroller.contentY - dy)
            return
        }
        const cell = pages.currentItem as PageCell
        if (cell && cell.scrollBy(dy))
            return
        root.turnByWheel(dy)
    }
    function turnByWheel(dy) {
        root.wheelSum += dy
        if (root.wheelSum <= -120) {
            root.wheelSum = 0
            root.viewer.nextPage()
        } else if (root.wheelSum >= 120) {
            root.wheelSum = 0
            root.enterAtEnd = true
            root.viewer.previousPage()
            root.enterAtEnd = false
        }
    }

    // Scrolled view: remembers the page at `y` of the view and the spot on it, so that the
    // same spot is at `y` again once the pages have their new size.
    function keepAt(y) {
        const at = scroller.contentY + y
        let index = scroller.indexAt(scroller.width / 2, at)
        if (index < 0)
            index = scroller.indexAt(scroller.width / 2, at + scroller.spacing)
        const item = index >= 0 ? scroller.itemAtIndex(index) : null
        root.keep = item ? { index: index, fraction: (at - item.y) / item.height, at: y,
                             pointX: root.zoomPoint.x,
                             width: root.viewer.displaySizeFor(index + 1).width }
                         : null
    }
    function restoreKept() {
        const kept = root.keep
        root.keep = null
        if (!root.continuous || !kept || scroller.count === 0)
            return
        root.positioning = true
        scroller.positionViewAtIndex(kept.index, ListView.Beginning)
        const item = scroller.itemAtIndex(kept.index)
        if (item) {
            scroller.contentY = root.withinScroll(item.y + kept.fraction * item.height - kept.at)
            const wide = root.viewer.displaySizeFor(kept.index + 1).width
            if (kept.width > 0)
                root.panX = root.layout.placeAround(root.panX, kept.pointX, wide / kept.width,
                                                    wide, scroller.width)
        }
        root.positioning = false
        root.followScroll()
    }
    // A scroll position the scrolled view can take.
    function withinScroll(y) {
        const end = scroller.originY + scroller.contentHeight - scroller.height
        return Math.max(scroller.originY, Math.min(end, y))
    }
    // Scrolled view: shows the top of a page.
    function scrollToPage(page) {
        if (scroller.count === 0)
            return
        root.positioning = true
        scroller.positionViewAtIndex(page - 1, ListView.Beginning)
        root.positioning = false
    }
    // The scrolled view shows the page on screen once it has its pages.
    function enterScroll() {
        if (!root.continuous || scroller.count === 0)
            return
        root.scrollToPage(root.viewer.currentPage)
        root.scrollReady = true
    }
    // Scrolled view: the page covering most of the view is the page on screen.
    function followScroll() {
        if (!root.continuous || !root.scrollReady || root.positioning)
            return
        const top = scroller.contentY
        const bottom = top + scroller.height
        let index = scroller.indexAt(scroller.width / 2, top)
        if (index < 0)
            index = scroller.indexAt(scroller.width / 2, top + scroller.spacing)
        if (index < 0)
            return
        const spans = []
        for (; index < scroller.count; ++index) {
            const item = scroller.itemAtIndex(index)
            if (!item || item.y >= bottom)
                break
            spans.push({ page: index + 1, top: item.y, height: item.height })
        }
        const page = root.layout.mostVisiblePage(spans, top, scroller.height)
        if (page > 0 && page !== root.viewer.currentPage) {
            root.followingScroll = true
            root.viewer.showPage(page)
            root.followingScroll = false
        }
    }

    // Scrolled view: brings the current match into view. A match on another page is drawn
    // while the view is still moving to that page's top (the page is made during the move);
    // the match is brought into view after the move, or the move would undo it.
    function revealLater(strip, sheet, area) {
        root.pendingReveal = { strip: strip, sheet: sheet, area: area }
        root.revealChecks = 0
        revealTimer.interval = 0
        revealTimer.restart()
    }
    function revealPending() {
        const p = root.pendingReveal
        // Looked at twice more shortly after: what else moves the view on the way to the
        // page (a new layout of the pages, a position kept over it) can take the match out of
        // view again.
        if (++root.revealChecks < 3) {
            revealTimer.interval = 60
            revealTimer.restart()
        } else {
            root.pendingReveal = null
        }
        if (!p || !p.strip || !p.sheet || !root.continuous)
            return
        const area = p.area
        const top = p.strip.y + area.y
        if (top < scroller.contentY || top + area.height > scroller.contentY + scroller.height) {
            root.positioning = true
            scroller.contentY = root.withinScroll(top - scroller.height / 3)
            root.positioning = false
        }
        const sheet = p.sheet
        if (sheet.width > p.strip.width && (sheet.x + area.x < 0
                                            || sheet.x + area.x + area.width > p.strip.width))
            root.panX = p.strip.width / 3 - area.x
    }

    // The pages of a scrolled view pan sideways together, as far as the page on screen goes.
    function panBy(dx) {
        const wide = root.viewer.displaySizeFor(root.viewer.currentPage).width
        root.panX = Math.max(Math.min(0, width - wide), Math.min(0, root.panX + dx))
    }

    onContinuousChanged: {
        root.scrollReady = false
        if (continuous)
            enterLater.restart()
    }

    Connections {
        target: root.viewer
        function onCurrentPageChanged() {
            if (root.continuous && !root.followingScroll)
                root.scrollToPage(root.viewer.currentPage)
        }
        // The pages change size: the scrolled view keeps the spot it showed.
        function onLayoutChanged() {
            if (!root.continuous)
                return
            if (!root.keep)
                root.keepAt(0)
            restoreLater.restart()
        }
    }
    Connections {
        target: root.layout
        // Another layout starts at the top of the page on screen.
        function onModeChanged() {
            const cell = pages.currentItem as PageCell
            if (cell)
                cell.enter(false)
            root.panX = 0
        }
    }
    // After the scrolled view has laid out its pages.
    Timer {
        id: enterLater
        interval: 0
        onTriggered: root.enterScroll()
    }
    Timer {
        id: revealTimer
        interval: 0
        onTriggered: root.revealPending()
    }
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: root.restoreKept()
    }

    ListView {
        id: pages
        objectName: "pdfPages"
        anchors.fill: parent
        visible: !root.continuous
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        interactive: !root.pannable
        spacing: 0
        cacheBuffer: Math.max(0, width)
        model: root.continuous ? 0 : root.viewer.pageCount
        currentIndex: root.viewer.currentPage - 1
        // A swipe that settles on another page reports it; a jump arrives as currentPage. The
        // pages coming back after the scrolled view start at the first: that is no swipe.
        onCurrentIndexChanged: {
            if (currentIndex >= 0 && (moving || dragging)
                    && currentIndex + 1 !== root.viewer.currentPage)
                root.viewer.showPage(currentIndex + 1)
        }
        onCountChanged: currentIndex = Qt.binding(() => root.viewer.currentPage - 1)
        // A turn shows the new page's top (its end when going back by scrolling).
        onCurrentItemChanged: {
            const cell = currentItem as PageCell
            if (cell)
                cell.enter(root.enterAtEnd)
        }

        delegate: PageCell {
            viewer: root.viewer
            layout: root.layout
            zoomPoint: root.zoomPoint
            pannable: root.pannable
            paper: root.paper
            width: pages.width
            height: pages.height
        }
    }

    ListView {
        id: scroller
        objectName: "pdfScroll"
        anchors.fill: parent
        visible: root.continuous
        orientation: ListView.Vertical
        boundsBehavior: Flickable.StopAtBounds
        spacing: 8
        // The pages a view above and below are laid out (and rendered) ahead of the scroll;
        // the others are not made at all.
        cacheBuffer: Math.max(0, height)
        model: root.continuous ? root.viewer.pageCount : 0
        onContentYChanged: root.followScroll()
        onCountChanged: {
            root.scrollReady = false
            enterLater.restart()
        }
        onHeightChanged: root.followScroll()

        // Where the member is in the book, and a handle to go far at once, as desktop readers
        // have.
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "pdfScrollBar"
            policy: ScrollBar.AlwaysOn
            // A handle that can still be taken in a book of two thousand pages.
            minimumSize: Math.min(1, 40 / Math.max(1, height))
            Accessible.name: "Posisi di buku"
        }

        delegate: Item {
            id: strip

            required property int index
            readonly property int pageNumber: index + 1
            readonly property size fitted: root.viewer.layoutRevision >= 0
                                           ? root.viewer.displaySizeFor(pageNumber)
                                           : Qt.size(0, 0)

            width: scroller.width
            height: fitted.height

            PageSheet {
                id: stripSheet
                viewer: root.viewer
                page: strip.pageNumber
                paper: root.paper
                width: strip.fitted.width
                height: strip.fitted.height
                x: width <= strip.width ? (strip.width - width) / 2
                                        : Math.max(strip.width - width, Math.min(0, root.panX))
                onCurrentMatchShown: area => root.revealLater(strip, stripSheet, area)

                // A page zoomed wider than the view is dragged sideways, as in the page-by-page
                // view; the pages scroll up and down as before.
                DragHandler {
                    objectName: "pdfScrollPan"
                    property real startPan: 0
                    target: null
                    enabled: parent.width > strip.width
                    yAxis.enabled: false
                    onActiveChanged: if (active) startPan = root.panX
                    onActiveTranslationChanged: {
                        if (active)
                            root.panBy(startPan + activeTranslation.x - root.panX)
                    }
                }
            }
        }
    }

    // The layer of the tap zones, over the pages. Its handlers only watch: a swipe still
    // reaches the pages under it, and the zones see the taps.
    Item {
        objectName: "pdfTapLayer"
        anchors.fill: parent
        // Clear of the scroll bar: a click on it moves through the book, and nothing else.
        anchors.rightMargin: root.continuous ? scrollBar.width : 0
        // The page as a document; the keys turn its pages.
        Accessible.role: Accessible.Document
        Accessible.name: "Halaman " + root.viewer.currentPage + " dari " + root.viewer.pageCount
        Accessible.description: root.pageText ? root.pageText.description : ""

        WheelHandler {
            id: wheel
            objectName: "pdfWheel"
            target: null
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                if (event.modifiers & Qt.ControlModifier) {
                    if (event.angleDelta.y !== 0)
                        root.zoomBy(event.angleDelta.y > 0, wheel.point.position.x,
                                    wheel.point.position.y)
                    return
                }
                // Shift turns the wheel sideways.
                const sideways = event.modifiers & Qt.ShiftModifier
                const dx = sideways ? event.angleDelta.y : event.angleDelta.x
                const dy = sideways ? 0 : event.angleDelta.y
                if (root.continuous) {
                    if (dx !== 0)
                        root.panBy(dx / 2)
                    if (dy !== 0)
                        root.scrollBy(dy / 120 * root.step * 2)
                    return
                }
                const cell = pages.currentItem as PageCell
                if (!cell)
                    return
                if (dx !== 0 && cell.fitted.width > cell.width)
                    cell.panBy(dx / 2)
                if (dy === 0)
                    return
                if (cell.scrollBy(dy / 2))
                    root.wheelSum = 0
                else
                    root.turnByWheel(dy)
            }
        }

        TapHandler {
            objectName: "pdfTapZones"
            onTapped: eventPoint => root.tapped(eventPoint.position.x / root.width)
        }
    }
}
