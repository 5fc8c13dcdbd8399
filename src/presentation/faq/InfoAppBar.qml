import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The bar across the top of the help and information screens: the way back and the title.
ToolBar {
    id: bar
    property string title

    height: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.appBarBackground }

    ToolButton {
        id: backButton
        objectName: "infoBackButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        Accessible.name: "Kembali"
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/arrow-back.svg"
                sourceSize: Qt.size(24, 24)
                color: AppTheme.appBarForeground
            }
        }
        onClicked: Navigator.back()
    }
    Label {
        objectName: "infoBarTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        font: AppTheme.appBarTitleFont
        color: AppTheme.appBarForeground
        elide: Text.ElideRight
    }
}
