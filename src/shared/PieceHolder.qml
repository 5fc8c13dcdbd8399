import QtQuick
import QtQuick.Layouts

// A place in a layout for a piece a screen hands in as a property (a band, a footer): the piece
// moves in, takes the place's width and lends it its height.
Item {
    id: holder
    property Item piece: null

    visible: piece !== null
    implicitWidth: piece ? piece.implicitWidth : 0
    implicitHeight: piece ? piece.implicitHeight : 0
    Layout.preferredHeight: implicitHeight

    function adopt() {
        if (!piece)
            return
        piece.parent = holder
        piece.anchors.fill = holder
    }
    onPieceChanged: adopt()
    Component.onCompleted: adopt()
}
