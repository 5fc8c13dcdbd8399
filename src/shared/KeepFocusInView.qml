import QtQuick

// Scrolls a Flickable so that the item with the keyboard focus, when it lies in the Flickable's
// content, shows whole: a member going through a screen with Tab sees where the focus went.
Item {
    id: root

    required property Flickable flickable
    // Room left between the item and the edge it is scrolled to.
    property real margin: 16

    visible: false

    function reveal() {
        const view = root.flickable
        const item = root.Window.activeFocusItem
        if (!view || !item || !view.visible || view.moving)
            return
        let inside = false
        for (let it = item; it; it = it.parent) {
            if (it === view.contentItem) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const box = item.mapToItem(view.contentItem, 0, 0, item.width, item.height)
        const top = view.contentY
        const bottom = view.contentY + view.height
        const highest = Math.max(0, view.contentHeight - view.height)
        if (box.y < top + root.margin)
            view.contentY = Math.max(0, box.y - root.margin)
        else if (box.y + box.height > bottom - root.margin)
            view.contentY = Math.min(highest,
                                     Math.min(box.y - root.margin,
                                              box.y + box.height - view.height + root.margin))
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            root.reveal()
        }
    }
}
