import QtQuick
import QtQuick.Controls
import Toravi

// The scrolling body of the help and information screens: one column of readable width, centred
// in the responsive content width with the side margins, 24 above and below. A pullable one always
// scrolls, so that it can be pulled down (its screen puts a PullIndicator beside it). It keeps
// the item with the keyboard focus in view.
Flickable {
    id: scroller

    default property alias content: column.data
    // Whether the content can be pulled down past its top (to ask for a reload).
    property bool pullable: false
    // Room above and below the column, inside the scrolled content.
    readonly property real edge: 24
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real columnWidth: Math.min(width - 2 * pad, ResponsiveHelper.textWidth)
    contentWidth: width
    // A pullable page is one pixel taller than the view at least, so that it can always be
    // pulled.
    contentHeight: Math.max(height + (pullable ? 1 : 0),
                            column.implicitHeight + 2 * edge)
    boundsBehavior: pullable ? Flickable.DragOverBounds : Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    // Scrolls just enough to show the whole of `item` (a descendant of the column).
    function reveal(item) {
        const top = item.mapToItem(column, 0, 0).y + column.y
        const bottom = top + item.height
        if (top - 8 < contentY)
            contentY = Math.max(0, top - 8)
        else if (bottom + 8 > contentY + height)
            contentY = Math.min(contentHeight - height, bottom + 8 - height)
    }

    Column {
        id: column
        x: (scroller.width - width) / 2
        y: scroller.edge
        width: scroller.columnWidth
    }

    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            const item = scroller.Window.activeFocusItem
            let p = item
            while (p && p !== column)
                p = p.parent
            if (p)
                scroller.reveal(item)
        }
    }
}
