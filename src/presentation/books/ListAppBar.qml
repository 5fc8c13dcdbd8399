import QtQuick
import QtQuick.Controls
import Toravi

// The bar of a list screen: back, the title, and the screen's actions at the end.
ToolBar {
    id: bar
    property string title
    default property alias actions: actionRow.data

    height: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.appBarBackground }

    BarIconButton {
        id: backButton
        objectName: "listBackButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "qrc:/assets/icons/ui/arrow-back.svg"
        Accessible.name: "Kembali"
        onClicked: Navigator.back()
    }
    Label {
        objectName: "listTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 12
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: bar.title
        font: AppTheme.appBarTitleFont
        color: AppTheme.appBarForeground
        elide: Text.ElideRight
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
