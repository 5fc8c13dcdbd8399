pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The book cards of a list screen in a scrolling grid: as many columns of cards about 170 wide as
// the content width holds (six on a desktop-wide window, two at least), 16 apart. While the list loads it
// shows ten placeholder cards; an empty list shows `emptyText`; the small spinner sits under the
// cards while the next page loads. Arrow keys move through the cards and Enter opens the book.
FocusScope {
    id: root

    required property BookListScreen controller
    property string emptyText
    // The list can always be pulled down to refresh it.
    property bool refreshable: true
    readonly property BookListModel books: controller ? controller.books : null
    readonly property bool loading: books === null || books.loading
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
                                      - 2 * pad
    readonly property real sideMargin: (width - bodyWidth) / 2
    readonly property int columns: ResponsiveHelper.bookColumns(bodyWidth, 170, spacing)
    readonly property real spacing: 16
    readonly property real cellWidth: (bodyWidth + spacing) / columns
    // The cards fill their cells, 16 apart, up to a width past which only the covers would grow.
    readonly property real cardWidth: Math.min(cellWidth - spacing, 300)
    readonly property real cardHeight: CardMetrics.cardHeight
                                       + CardMetrics.coverHeight * (cardWidth / CardMetrics.cardWidth - 1)
    readonly property alias view: grid
    // The current card shows its focus ring once the keys are used in the grid.
    property bool keyboardUsed: false

    signal refreshRequested()

    // Takes the keys: the arrows move through the cards. `byKeys`: the member came with the keys,
    // so the current card shows at once.
    function focusCards(byKeys) {
        root.keyboardUsed = byKeys === true
        grid.forceActiveFocus()
        if (grid.currentIndex < 0 && grid.count > 0)
            grid.currentIndex = 0
    }

    GridView {
        id: grid
        objectName: "bookGridView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        topMargin: root.spacing
        // Room for the spinner under the last cards.
        bottomMargin: 44
        leftMargin: root.sideMargin
        rightMargin: root.sideMargin - root.spacing
        cellWidth: root.cellWidth
        cellHeight: root.cardHeight + root.spacing
        clip: true
        focus: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: root.refreshable ? Flickable.DragOverBounds : Flickable.StopAtBounds
        // With too few cards to scroll, the list still follows a pull.
        flickableDirection: Flickable.VerticalFlick
        model: root.loading ? null : root.books
        ScrollBar.vertical: ScrollBar {}

        // A change of window width moves the margins; the cards move with them.
        onLeftMarginChanged: contentX = -leftMargin

        Keys.onPressed: event => {
            root.keyboardUsed = true
            event.accepted = false
        }

        onContentYChanged: root.controller.loadMore(ScrollEnd.offset(grid), ScrollEnd.maxOffset(grid))

        delegate: Item {
            id: cell
            required property int index
            required property var bukuPerpustakaan
            required property string sampulId
            required property string judul
            required property string penulis
            required property string harga
            required property var jumlah
            required property bool isDiskon
            required property var entry
            width: root.cellWidth
            height: root.cardHeight + root.spacing

            BookCard {
                id: card
                objectName: "listBookCard" + cell.index
                x: (root.cellWidth - root.spacing - width) / 2
                width: root.cardWidth
                // The current card holds the focus, so that assistive tools hear its title;
                // its ring shows once the keys are used.
                focus: cell.GridView.isCurrentItem
                focusRingShown: root.keyboardUsed
                bukuPerpustakaan: cell.bukuPerpustakaan
                sampulId: cell.sampulId
                judul: cell.judul
                penulis: cell.penulis
                harga: cell.harga
                jumlah: cell.jumlah
                isDiskon: cell.isDiskon
                onClicked: root.controller.openBook(cell.entry)
            }
        }
    }

    GridRelayout {
        view: grid
        columns: root.columns
        onModelEmptied: grid.model = Qt.binding(() => root.loading ? null : root.books)
    }

    // Ten placeholders while the list loads.
    Flickable {
        id: skeletons
        objectName: "bookGridSkeletons"
        anchors.fill: parent
        visible: root.loading
        contentHeight: skeletonGrid.height + 2 * root.spacing
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: root.refreshable ? Flickable.DragOverBounds : Flickable.StopAtBounds
        clip: true
        Grid {
            id: skeletonGrid
            x: root.sideMargin
            y: root.spacing
            columns: root.columns
            spacing: root.spacing
            Repeater {
                objectName: "skeletonRepeater"
                model: root.loading ? 10 : 0
                Item {
                    width: root.cellWidth - root.spacing
                    height: root.cardHeight
                    BookCardSkeleton {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: root.cardWidth
                    }
                }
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
        visible: root.controller !== null && root.controller.isLoadingMore
        color: AppTheme.primary
    }

    EmptyList {
        objectName: "bookListEmpty"
        x: root.sideMargin
        y: 48
        width: root.bodyWidth
        visible: !root.loading && root.books.empty
        text: root.emptyText
    }

    PullIndicator {
        flickable: root.loading ? skeletons : grid
        visible: root.refreshable && pull > 0
        onRefreshRequested: root.refreshRequested()
    }
}
