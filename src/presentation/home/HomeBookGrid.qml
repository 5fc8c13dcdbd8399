pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// Book cards of a catalogue list in a grid that does not scroll by itself: as many columns of
// cards about 170 wide as fit (two at least), each card as wide as its cell up to a readable
// width. While the list loads it
// shows `skeletons` placeholders.
Item {
    id: root

    required property BookListModel books
    property real screenWidth: width
    property int skeletons: 0
    property real spacing: 12
    // Wider cards would only show larger covers.
    property real maxCardWidth: 220
    readonly property int columns: ResponsiveHelper.bookColumns(width, 170, spacing)
    readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
    readonly property real cardWidth: Math.min(cellWidth, maxCardWidth)
    readonly property bool loading: books === null || books.loading

    signal bookClicked(var entry)

    implicitHeight: loading ? skeletonGrid.implicitHeight : grid.implicitHeight

    Grid {
        id: skeletonGrid
        objectName: "bookGridSkeletons"
        width: root.width
        columns: root.columns
        spacing: root.spacing
        visible: root.loading

        Repeater {
            model: root.loading ? root.skeletons : 0
            Item {
                width: root.cellWidth
                height: skeleton.height
                BookCardSkeleton {
                    id: skeleton
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.cardWidth
                }
            }
        }
    }

    Grid {
        id: grid
        objectName: "bookGrid"
        width: root.width
        columns: root.columns
        spacing: root.spacing
        visible: !root.loading

        Repeater {
            model: root.loading ? null : root.books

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
                required property var entry
                width: root.cellWidth
                height: card.height

                BookCard {
                    id: card
                    objectName: "bookCard" + cell.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.cardWidth
                    bukuPerpustakaan: cell.bukuPerpustakaan
                    sampulId: cell.sampulId
                    judul: cell.judul
                    penulis: cell.penulis
                    harga: cell.harga
                    jumlah: cell.jumlah
                    isDiskon: cell.isDiskon
                    onClicked: root.bookClicked(cell.entry)
                }
            }
        }
    }
}
