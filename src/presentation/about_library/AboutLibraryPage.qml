import QtQuick
import QtQuick.Controls
import Toravi

// About the signed-in library. Its content is laid out at once but stays transparent until the
// library arrives; a failed fetch leaves it so.
Page {
    id: page
    objectName: "aboutLibraryPage"

    required property AboutLibraryController controller

    background: Rectangle { color: AppTheme.background }
    header: AppBar {
        title: "Tentang Perpustakaan"
        onBackClicked: Navigator.back()
    }

    InfoScroller {
        objectName: "aboutLibraryContent"
        anchors.fill: parent
        opacity: page.controller.loaded ? 1 : 0
        // Nothing in it can be reached while it cannot be seen.
        enabled: page.controller.loaded

        AboutLibraryGeneral {
            width: parent.width
            windowWidth: page.width
            controller: page.controller
        }
        Item { width: 1; height: 24 }
        AboutLibraryContact {
            width: parent.width
            controller: page.controller
        }
        Item { width: 1; height: 40 }
        AboutAppFooter { width: parent.width }
    }
}
