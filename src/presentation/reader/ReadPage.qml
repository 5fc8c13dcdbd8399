import QtQuick
import QtQuick.Controls
import Toravi

// "/read": a book of the catalogue, whole or as a sample.
Page {
    id: page
    objectName: "readPage"

    required property ReadController controller
    // Escape goes back.
    readonly property bool leavesOnEscape: true

    focus: true
    background: Rectangle { color: AppTheme.background }

    ReadAppBar {
        id: appBar
        controller: page.controller
    }
    ReaderScreen {
        anchors.fill: parent
        controller: page.controller
        appBar: appBar
    }
}
