import QtQuick
import QtQuick.Controls
import Toravi

// "/offline-read": a book of the offline library, from the file on this device.
Page {
    id: page
    objectName: "offlineReadPage"

    required property OfflineReadController controller
    // Escape goes back.
    readonly property bool leavesOnEscape: true

    focus: true
    background: Rectangle { color: AppTheme.background }

    ReadAppBar {
        id: appBar
        objectName: "offlineReadAppBar"
        controller: page.controller
    }
    ReaderScreen {
        anchors.fill: parent
        controller: page.controller
        appBar: appBar
    }
}
