import QtQuick
import Toravi

// The reading sheet of a collection book: its type and pages, the member's token balance, and
// "Baca", which opens the collection reader.
BookReadSheet {
    id: sheet
    objectName: "collectionReadDialog"

    required property CollectionController controller

    note: argument.tokenText ?? ""
    onReadClicked: controller.read(argument)
}
