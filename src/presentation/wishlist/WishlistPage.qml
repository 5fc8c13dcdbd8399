pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The member's wishlist: a search over the titles, a sort by title, and the books as cards
// whose bookmark asks before it removes.
Page {
    id: page
    objectName: "wishlistPage"

    required property WishlistController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    readonly property real bodyContentWidth: bodyWidth - 2 * pad
    readonly property int columns: ResponsiveHelper.getCrossAxisCount(width, 4, 2, 3)
    readonly property real gridSpacing: 16
    readonly property real cellWidth: (bodyContentWidth - (columns - 1) * gridSpacing) / columns
    readonly property bool loading: controller === null || controller.books.loading

    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        height: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.appBarBackground }
        Label {
            objectName: "wishlistTitle"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Wishlist"
            font: AppTheme.appBarTitleFont
            color: AppTheme.appBarForeground
        }
        ToolButton {
            id: sortButton
            objectName: "wishlistSortButton"
            Accessible.onPressAction: if (enabled) clicked()
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            Accessible.name: "Urutkan"
            contentItem: Item {
                IconImage {
                    anchors.centerIn: parent
                    source: "qrc:/assets/icons/ui/sort.svg"
                    sourceSize.width: 24
                    sourceSize.height: 24
                    color: AppTheme.calculateLuminanceOf(AppTheme.primary)
                }
            }
            onClicked: page.controller.sort()
        }
    }

    Connections {
        target: page.controller
        function onSearchCleared() {
            search.text = ""
        }
    }

    AppTextField {
        id: search
        objectName: "wishlistSearch"
        x: (page.width - page.bodyWidth) / 2 + page.pad
        y: 16
        width: page.bodyContentWidth
        type: TextFieldType.Rounded
        label: "Pencarian..."
        onChanged: text => page.controller.onSearch(text)
        onTappedOutside: search.clearFocus()
        suffixIcon: ToolButton {
            objectName: "wishlistSearchClear"
            Accessible.onPressAction: if (enabled) clicked()
            width: 50
            height: 44
            Accessible.name: "Hapus pencarian"
            contentItem: Item {
                IconImage {
                    anchors.centerIn: parent
                    source: "qrc:/assets/icons/ui/close.svg"
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: AppTheme.greyIcon
                }
            }
            onClicked: {
                search.text = ""
                page.controller.onSearch("")
            }
        }
    }

    PullToRefresh {
        id: scroller
        objectName: "wishlistScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        contentHeight: Math.max(body.implicitHeight + 32, height + 1)
        onRefreshRequested: page.controller.onInit()

        Column {
            id: body
            x: (scroller.width - page.bodyWidth) / 2 + page.pad
            y: 8
            width: page.bodyContentWidth
            spacing: 16

            Grid {
                objectName: "wishlistSkeletons"
                visible: page.loading
                columns: page.columns
                spacing: page.gridSpacing
                Repeater {
                    model: page.loading ? 10 : 0
                    Item {
                        width: page.cellWidth
                        height: skeleton.height
                        BookCardSkeleton {
                            id: skeleton
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(page.cellWidth, 220)
                        }
                    }
                }
            }

            EmptyList {
                objectName: "wishlistEmpty"
                visible: !page.loading && page.controller.emptyText.length > 0
                width: parent.width
                text: page.controller ? page.controller.emptyText : ""
            }

            Grid {
                objectName: "wishlistGrid"
                visible: !page.loading
                columns: page.columns
                spacing: page.gridSpacing
                Repeater {
                    model: page.loading ? null : page.controller.books
                    Item {
                        id: cell
                        required property int index
                        required property var bukuPerpustakaan
                        required property string sampulId
                        required property string judul
                        required property string penulis
                        required property string harga
                        required property var jumlah
                        required property bool isDiskon
                        width: page.cellWidth
                        height: card.height

                        BookCard {
                            id: card
                            objectName: "wishlistCard" + cell.index
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(page.cellWidth, 220)
                            bukuPerpustakaan: cell.bukuPerpustakaan
                            sampulId: cell.sampulId
                            judul: cell.judul
                            penulis: cell.penulis
                            harga: cell.harga
                            jumlah: cell.jumlah
                            isDiskon: cell.isDiskon
                            confirmRemove: true
                            onClicked: page.controller.openBook(cell.index)
                        }
                    }
                }
            }
        }
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.visible
        onActivated: page.controller.onInit()
    }
}
