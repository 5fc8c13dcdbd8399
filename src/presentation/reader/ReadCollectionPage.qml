import QtQuick
import QtQuick.Controls
import Toravi

// "/read-collection": a book of the member's collection.
Page {
    id: page
    objectName: "readCollectionPage"

    required property ReadCollectionController controller
    // Escape goes back.
    readonly property bool leavesOnEscape: true

    focus: true
    background: Rectangle { color: AppTheme.background }

    ReadAppBar {
        id: appBar
        objectName: "readCollectionAppBar"
        controller: page.controller
    }
    ReaderScreen {
        anchors.fill: parent
        controller: page.controller
        appBar: appBar
    }
}
