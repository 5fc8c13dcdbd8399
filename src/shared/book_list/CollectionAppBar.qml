import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// "Koleksi Saya" in the library colour with the search button; a leading back button when the
// screen has one (the offline library).
ToolBar {
    id: bar

    property bool showBack: false
    signal backClicked()
    signal searchClicked()

    height: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.appBarBackground }

    ToolButton {
        id: backButton
        objectName: "collectionBackButton"
        visible: bar.showBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        Accessible.name: "Kembali"
        Accessible.onPressAction: clicked()
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/arrow-back.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: AppTheme.appBarForeground
            }
        }
        onClicked: bar.backClicked()
    }
    Label {
        objectName: "collectionTitleBar"
        anchors.left: bar.showBack ? backButton.right : parent.left
        anchors.leftMargin: bar.showBack ? 12 : 16
        anchors.right: searchButton.left
        anchors.verticalCenter: parent.verticalCenter
        text: "Koleksi Saya"
        font: AppTheme.appBarTitleFont
        color: AppTheme.appBarForeground
        elide: Text.ElideRight
    }
    ToolButton {
        id: searchButton
        objectName: "collectionSearchButton"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        Accessible.name: "Cari"
        Accessible.onPressAction: clicked()
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/search.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: AppTheme.appBarForeground
            }
        }
        onClicked: bar.searchClicked()
    }
}
