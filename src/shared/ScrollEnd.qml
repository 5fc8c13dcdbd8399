pragma Singleton

import QtQuick

// Where a scrolled list stands, as the controllers' loadMore(offset, maxOffset) reads it: how far
// it has scrolled from its top and how far it could, margins included.
QtObject {
    function offset(view: Flickable): real {
        return view.contentY - view.originY + view.topMargin
    }
    function maxOffset(view: Flickable): real {
        return Math.max(0, view.contentHeight + view.topMargin + view.bottomMargin - view.height)
    }
}
