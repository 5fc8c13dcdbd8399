import QtQuick
import QtQuick.Controls
import Toravi

// About the application: what it is, when it came out and was updated, and its terms.
Page {
    id: page
    objectName: "aboutAppPage"

    background: Rectangle { color: AppTheme.background }
    header: AppBar {
        title: "Tentang Aplikasi"
        onBackClicked: Navigator.back()
    }

    InfoScroller {
        anchors.fill: parent

        AboutAppGeneral {
            width: parent.width
            windowWidth: page.width
        }
        Item { width: 1; height: 24 }
        AboutAppDetail { width: parent.width }
        AboutAppReleaseNote {
            objectName: "aboutAppReleaseNote"
            width: parent.width
        }
        Item { width: 1; height: 40 }
        AboutAppFooter { width: parent.width }
    }
}
