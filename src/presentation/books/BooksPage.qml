import QtQuick
import QtQuick.Controls
import Toravi

// "Semua Buku": every book of the library, with the search bar behind the search icon, the
// category sheet behind the filter icon and the sort by price.
Page {
    id: page
    objectName: "booksPage"

    required property BooksController controller
    readonly property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1

    background: Rectangle { color: AppTheme.background }

    function closeSearch() {
        if (searchField.text.length > 0)
            page.controller.search("")
        searchField.clear()
    }

    function focusSearch() {
        if (!page.controller.isSearchVisible)
            page.controller.onSearch()
        searchField.forceEditorFocus()
    }

    header: ListAppBar {
        title: page.controller.title

        BarIconButton {
            objectName: "booksSearchButton"
            iconSource: "qrc:/assets/icons/ui/search.svg"
            Accessible.name: "Cari"
            onClicked: page.controller.onSearch()
        }
        BarIconButton {
            objectName: "booksFilterButton"
            visible: !page.controller.categories.loading
            iconSource: "qrc:/assets/icons/filter.svg"
            Accessible.name: "Katalog"
            onClicked: page.controller.showFilter()
        }
        BarIconButton {
            objectName: "booksSortButton"
            iconSource: "qrc:/assets/icons/ui/sort.svg"
            Accessible.name: "Urutkan"
            onClicked: page.controller.sortBooks()
        }
    }

    Item {
        id: searchBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? searchField.height + 16 : 0
        visible: page.controller.isSearchVisible
        onVisibleChanged: if (visible) searchField.forceEditorFocus()

        ListSearchField {
            id: searchField
            readonly property real pad: ResponsiveHelper.getHorizontalPadding(page.width)
            readonly property real bodyWidth: Math.min(page.width,
                                                       ResponsiveHelper.getMaxContentWidth(page.width))
            x: (page.width - bodyWidth) / 2 + pad
            y: 12
            width: bodyWidth - 2 * pad
            onTyped: text => page.controller.search(text)
            onCloseRequested: page.closeSearch()
            onLeaveDown: grid.focusCards(true)
        }
    }

    BookGrid {
        id: grid
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchBar.bottom
        anchors.bottom: parent.bottom
        controller: page.controller
        emptyText: page.controller.emptyText
        focus: !page.controller.isSearchVisible
        onRefreshRequested: page.controller.onInit()
    }

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: page.isCurrentRoute
        onActivated: page.focusSearch()
    }
    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: page.isCurrentRoute
        onActivated: Navigator.back()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.isCurrentRoute
        onActivated: page.controller.onInit()
    }
    Component.onCompleted: grid.focusCards()
}
