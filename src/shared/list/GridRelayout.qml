import QtQuick

// Lays the cells of a grid out again once a resize that changes its number of columns has
// settled: the view keeps the places it gave its cells for the old column count while the page
// and the grid take a new width one after the other (rows of the old count above rows of the
// new one). Only a grid with a cell off its place is touched: its model is emptied, for the
// owner to set it again in `onModelEmptied`, and the current cell, the first row on screen and
// the keyboard focus come back.
Timer {
    id: relayout

    required property GridView view
    required property int columns

    // The owner sets the view's model again (its own binding).
    signal modelEmptied()

    interval: 50
    onColumnsChanged: restart()
    onTriggered: {
        if (!cellsOutOfPlace())
            return
        const hadFocus = view.activeFocus
        const index = view.currentIndex
        const top = view.indexAt(view.width / 2, view.contentY + view.topMargin + 1)
        view.model = null
        relayout.modelEmptied()
        view.currentIndex = index
        if (top > 0)
            view.positionViewAtIndex(top, GridView.Beginning)
        if (hadFocus)
            view.forceActiveFocus()
    }

    // Whether a cell sits off the column or row its place in the list gives it.
    function cellsOutOfPlace() {
        const cells = view.contentItem.children
        let first = null
        for (let i = 0; i < cells.length; ++i) {
            const cell = cells[i]
            if (!cell.visible || cell.index === undefined || cell.index < 0)
                continue
            if (Math.abs(cell.x - (cell.index % columns) * view.cellWidth) > 1)
                return true
            if (first === null)
                first = cell
            const rows = Math.floor(cell.index / columns) - Math.floor(first.index / columns)
            if (Math.abs(cell.y - first.y - rows * view.cellHeight) > 1)
                return true
        }
        return false
    }
}
