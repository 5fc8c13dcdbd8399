import QtQuick
import QtQuick.Controls
import Toravi

// The category and recommendation screens: a search field always shown (not focused at start)
// above a grid of cards that can always be pulled down to refresh, and a sort icon.
Page {
    id: page

    required property BookListScreen listController
    readonly property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1

    // A keystroke in the field; the close icon and Escape search for "".
    signal searchTyped(string text)
    signal sortPressed()

    background: Rectangle { color: AppTheme.background }

    header: ListAppBar {
        title: page.title
        BarIconButton {
            objectName: "listSortButton"
            iconSource: "qrc:/assets/icons/ui/sort.svg"
            Accessible.name: "Urutkan"
            onClicked: page.sortPressed()
        }
    }

    ListSearchField {
        id: searchField
        readonly property real pad: ResponsiveHelper.getHorizontalPadding(page.width)
        readonly property real bodyWidth: Math.min(page.width,
                                                   ResponsiveHelper.getMaxContentWidth(page.width))
        x: (page.width - bodyWidth) / 2 + pad
        y: 12
        width: bodyWidth - 2 * pad
        onTyped: text => page.searchTyped(text)
        onCloseRequested: {
            page.searchTyped("")
            searchField.clear()
        }
        onLeaveDown: grid.focusCards(true)
    }

    BookGrid {
        id: grid
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchField.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        controller: page.listController
        emptyText: page.listController.emptyText
        focus: true
        onRefreshRequested: page.listController.onInit()
    }

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: page.isCurrentRoute
        onActivated: searchField.forceEditorFocus()
    }
    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: page.isCurrentRoute
        onActivated: Navigator.back()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.isCurrentRoute
        onActivated: page.listController.onInit()
    }
    Component.onCompleted: grid.focusCards()
}
