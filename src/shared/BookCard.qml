import QtQuick
import Toravi

// The vertical card of the book grids. Children go to the wishlist place at the end of the
// author row, e.g. BookCard { WishlistButton { ... } }.
Item {
    id: root

    // The library item that the card's wishlist button stands for.
    property var bukuPerpustakaan
    property string sampulId
    property string judul
    property string penulis
    property string harga
    property var jumlah
    // Handed to the wishlist button as its confirmation before a removal.
    property var confirmRemove
    property bool isDiskon: false
    default property alias wishlistSlot: slot.data

    signal clicked()
    // A grid that hands its current card the focus before any key was used hides the ring.
    property bool focusRingShown: true

    // A card made wider than the standard one (a wide grid cell) keeps its cover's shape.
    readonly property real coverHeight: CardMetrics.coverHeight * width / CardMetrics.cardWidth
    width: CardMetrics.cardWidth
    height: CardMetrics.cardHeight - CardMetrics.coverHeight + coverHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: judul
    Accessible.onPressAction: root.clicked()

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    // A soft shadow under the card.
    Rectangle {
        anchors.fill: card
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: card.radius
        color: AppTheme.cardShadow
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: CardMetrics.radius
        color: AppTheme.white
        border.width: root.activeFocus && root.focusRingShown ? 2 : 1
        border.color: root.activeFocus && root.focusRingShown ? AppTheme.primary
                                                              : CardMetrics.cardBorder
    }

    MouseArea {
        id: mouse
        objectName: "bookCardArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: AppTheme.primary
        opacity: mouse.pressed ? 0.10 : mouse.containsMouse ? 0.04 : 0
    }

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6

        BookCover {
            width: parent.width
            height: root.coverHeight
            sampulId: root.sampulId
            isDiskon: root.isDiskon
        }

        // Two lines tall whatever the title, so the rows below line up across a grid.
        Item {
            width: parent.width
            height: 2 * titleMetrics.lineSpacing + 1
            FontMetrics {
                id: titleMetrics
                font: AppTextStyle.ts12Reg
            }
            Text {
                objectName: "bookCardTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: CardText.orDash(root.judul)
                font: AppTextStyle.ts12Reg
                color: AppTheme.textStrong
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Item {
            width: parent.width
            height: Math.max(authorText.implicitHeight, slot.height)

            Text {
                id: authorText
                objectName: "bookCardAuthor"
                anchors.left: parent.left
                anchors.right: slot.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: CardText.orDash(root.penulis)
                font: AppTextStyle.ts12Bold
                color: CardMetrics.grey
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                id: slot
                objectName: "wishlistSlot"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height

                WishlistButton {
                    objectName: "bookCardWishlist"
                    width: visible ? 24 : 0
                    height: visible ? 24 : 0
                    item: root.bukuPerpustakaan
                    confirmRemove: !!root.confirmRemove
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(copiesText.implicitHeight, price.implicitHeight)

            Text {
                id: copiesText
                objectName: "bookCardCopies"
                anchors.left: parent.left
                anchors.right: price.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: CardText.copiesText(root.jumlah)
                font: AppTextStyle.ts10Reg
                color: CardMetrics.grey
                elide: Text.ElideRight
            }
            PriceLine {
                id: price
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                harga: root.harga
            }
        }
    }
}
