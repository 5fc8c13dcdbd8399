pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The list of a collection screen: ten placeholder cards while it loads, the two-line notice
// when it is empty, else one card per book, in two columns once the content is wide enough for
// two cards of a readable width. A screen that offers a reload lets it be pulled
// (`pullToRefresh`) and puts a PullIndicator beside it.
GridView {
    id: root

    // The model whose rows carry the card roles (judul, penulis, sampulId, status, ...).
    required property var listModel
    property bool placeholders: false
    property bool pullToRefresh: true
    property real bodyWidth: width
    property real pad: 16

    signal cardClicked(int row)
    // The grid never scrolls sideways. The page and the list take a new window width one after
    // the other, so the margins pass through values that do not fit; the view would keep the
    // offset of one of them and show the cards shifted, or out of sight.
    onLeftMarginChanged: contentX = -leftMargin
    onCellWidthChanged: contentX = -leftMargin

    readonly property real sidePad: (width - bodyWidth) / 2 + pad
    readonly property real gap: 10
    readonly property real rowWidth: bodyWidth - 2 * pad
    // Two cards side by side once each can be about 480 wide.
    readonly property int columns: rowWidth >= 2 * 480 + gap ? 2 : 1

    clip: true
    cellWidth: (rowWidth + gap) / columns
    cellHeight: CardMetrics.horzCardHeight + gap
    leftMargin: sidePad
    rightMargin: sidePad - gap
    topMargin: 8
    bottomMargin: 16
    boundsBehavior: pullToRefresh ? Flickable.DragOverBounds : Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    // Always scrollable, so that an empty or short list can still be pulled.
    ScrollBar.vertical: ScrollBar {}
    model: placeholders ? 10 : listModel

    // The notice scrolls with the (empty) content, so the list can still be pulled.
    EmptyList {
        objectName: "collectionEmpty"
        visible: !root.placeholders && root.listModel !== null && root.listModel.empty === true
        y: 24
        width: root.rowWidth
        text: "Ups... Belum ada buku pada halaman ini\nSegera perbanyak koleksi untuk wawasan lebih luas"
    }

    delegate: Item {
        id: slot
        required property int index
        required property var model
        width: root.cellWidth - root.gap
        height: CardMetrics.horzCardHeight

        CollectionSkeleton {
            anchors.fill: parent
            visible: root.placeholders
        }
        CollectionBookCard {
            anchors.fill: parent
            visible: !root.placeholders
            objectName: "collectionCard" + slot.index
            sampulId: slot.model.sampulId ?? ""
            coverFile: slot.model.coverFile ?? ""
            judul: slot.model.judul ?? "-"
            penulis: slot.model.penulis ?? "-"
            status: slot.model.status ?? "-"
            statusTone: slot.model.statusTone ?? 2
            pagesText: slot.model.pagesText ?? ""
            expiryText: slot.model.expiryText ?? ""
            accessEndText: slot.model.accessEndText ?? ""
            accessEnded: slot.model.accessEnded ?? false
            onClicked: root.cardClicked(slot.index)
        }
    }
}
