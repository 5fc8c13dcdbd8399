pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The list of a collection screen: ten placeholder cards while it loads, the two-line notice
// when it is empty, else one card per book. A screen that offers a reload lets it be pulled
// (`pullToRefresh`) and puts a PullIndicator beside it.
ListView {
    id: root

    // The model whose rows carry the card roles (judul, penulis, sampulId, status, ...).
    required property var listModel
    property bool placeholders: false
    property bool pullToRefresh: true
    property real bodyWidth: width
    property real pad: 16

    signal cardClicked(int row)

    readonly property real sidePad: (width - bodyWidth) / 2 + pad

    clip: true
    spacing: 10
    topMargin: 8
    bottomMargin: 16
    boundsBehavior: pullToRefresh ? Flickable.DragOverBounds : Flickable.StopAtBounds
    // Always scrollable, so that an empty or short list can still be pulled.
    ScrollBar.vertical: ScrollBar {}
    model: placeholders ? 10 : listModel

    // The notice scrolls with the (empty) content, so the list can still be pulled.
    EmptyList {
        objectName: "collectionEmpty"
        visible: !root.placeholders && root.listModel !== null && root.listModel.empty === true
        y: 24
        x: root.sidePad
        width: root.bodyWidth - 2 * root.pad
        text: "Ups... Belum ada buku pada halaman ini\nSegera perbanyak koleksi untuk wawasan lebih luas"
    }

    delegate: Item {
        id: slot
        required property int index
        required property var model
        x: root.sidePad
        width: root.bodyWidth - 2 * root.pad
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
