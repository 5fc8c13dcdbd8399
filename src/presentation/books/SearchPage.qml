pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// "Pencarian": the field takes the keys at once; the results are horizontal cards, one under
// the other. While the first results load, ten placeholder rows show. No pull-to-refresh.
Page {
    id: page
    objectName: "searchPage"

    required property SearchPageController controller
    readonly property BookListModel books: controller.books
    readonly property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
                                      - 2 * pad
    readonly property real sideMargin: (width - bodyWidth) / 2

    background: Rectangle { color: AppTheme.white }

    function clearSearch() {
        if (searchField.text.length > 0)
            page.controller.search("")
        searchField.clear()
    }

    header: ListAppBar {
        title: "Pencarian"
        BarIconButton {
            objectName: "searchSortButton"
            iconSource: "qrc:/assets/icons/ui/sort.svg"
            Accessible.name: "Urutkan"
            onClicked: page.controller.sortBooks()
        }
    }

    ListSearchField {
        id: searchField
        objectName: "searchPageField"
        x: page.sideMargin
        y: 12
        width: page.bodyWidth
        closable: false
        autofocus: true
        onTyped: text => page.controller.search(text)
        onCloseRequested: page.clearSearch()
        onLeaveDown: {
            list.forceActiveFocus()
            if (list.currentIndex < 0 && list.count > 0)
                list.currentIndex = 0
        }
    }

    ListView {
        id: list
        objectName: "searchResults"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchField.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        topMargin: 12
        // Room for the spinner under the last cards.
        bottomMargin: 44
        leftMargin: page.sideMargin
        rightMargin: page.sideMargin
        spacing: 8
        clip: true
        visible: !page.books.loading
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        model: page.books.loading ? null : page.books
        ScrollBar.vertical: ScrollBar {}

        // A change of window width moves the margins; the cards move with them.
        onLeftMarginChanged: contentX = -leftMargin

        onContentYChanged: page.controller.loadMore(ScrollEnd.offset(list), ScrollEnd.maxOffset(list))

        delegate: Item {
            id: row
            required property int index
            required property string sampulId
            required property string judul
            required property string penulis
            required property string harga
            required property var jumlah
            required property bool isDiskon
            required property var entry
            width: page.bodyWidth
            height: card.height

            BookCardHorz {
                id: card
                objectName: "searchResult" + row.index
                width: row.width
                focus: row.ListView.isCurrentItem
                sampulId: row.sampulId
                judul: row.judul
                penulis: row.penulis
                harga: row.harga
                jumlah: row.jumlah
                isDiskon: row.isDiskon
                onClicked: page.controller.openBook(row.entry)
            }
        }
    }

    // Under the list while the next page loads.
    Spinner {
        id: moreSpinner
        objectName: "loadingMoreSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: 20
        height: 20
        visible: page.controller.isLoadingMore
        color: AppTheme.primary
    }

    EmptyList {
        objectName: "bookListEmpty"
        x: page.sideMargin
        anchors.top: searchField.bottom
        anchors.topMargin: 48
        width: page.bodyWidth
        visible: !page.books.loading && page.books.empty
        text: page.controller.emptyText
    }

    // Ten placeholder rows: a card's placeholder beside three grey bars.
    Column {
        id: placeholders
        objectName: "searchPlaceholders"
        anchors.top: searchField.bottom
        anchors.topMargin: 16
        x: page.sideMargin
        width: page.bodyWidth
        spacing: 8
        clip: true
        height: parent.height - y
        visible: page.books.loading
        Repeater {
            objectName: "placeholderRepeater"
            model: page.books.loading ? 10 : 0
            Row {
                width: placeholders.width
                spacing: 12
                BookCardSkeleton {
                    width: CardMetrics.horzCoverWidth
                    height: CardMetrics.horzCardHeight
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: placeholders.width - CardMetrics.horzCoverWidth - 12
                    spacing: 10
                    Repeater {
                        model: [1, 0.7, 0.4]
                        Rectangle {
                            required property real modelData
                            width: (placeholders.width - CardMetrics.horzCoverWidth - 12)
                                   * modelData
                            height: 14
                            radius: 4
                            color: AppTheme.skeleton
                        }
                    }
                }
            }
        }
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
}
