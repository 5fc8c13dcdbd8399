pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// "/offline": the books already on this device, readable without the service. The back button
// leads to the splash screen, which checks the sign-in again.
Page {
    id: page
    objectName: "offlinePage"

    required property OfflinePageController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    focus: true
    background: Rectangle { color: AppTheme.background }
    header: CollectionAppBar {
        showBack: true
        onBackClicked: page.controller.back()
        onSearchClicked: page.controller.onSearch()
    }

    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: page.visible && Navigator.topPageIndex === Navigator.depth - 1
        onActivated: page.controller.back()
    }

    Loader {
        id: searchLoader
        x: (page.width - page.bodyWidth) / 2 + page.pad
        y: active ? 8 : 0
        width: page.bodyWidth - 2 * page.pad
        active: page.controller.isSearchOpen
        visible: active
        sourceComponent: CollectionSearchField {
            id: field
            objectName: "offlineSearchField"
            onChanged: text => page.controller.search(text)
            onCloseClicked: page.controller.closeSearch()
            Binding { target: field; property: "text"; value: page.controller.searchText }
        }
    }

    CollectionList {
        objectName: "offlineList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchLoader.active ? searchLoader.bottom : parent.top
        anchors.bottom: parent.bottom
        listModel: page.controller.offlineBooks
        placeholders: page.controller.offlineBooks.loading
        pullToRefresh: false
        bodyWidth: page.bodyWidth
        pad: page.pad
        onCardClicked: row => page.controller.openEntry(row)
    }
}
