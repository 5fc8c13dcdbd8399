import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The bar across the top of a screen in the library colour: a back arrow and the title.
ToolBar {
    id: bar
    property string title
    // The arrow waits while the screen may not be left.
    property bool backEnabled: true
    property string backObjectName: "appBarBackButton"
    signal backClicked()

    height: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.appBarBackground }

    ToolButton {
        id: backButton
        objectName: bar.backObjectName
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        enabled: bar.backEnabled
        Accessible.name: "Kembali"
        Accessible.onPressAction: if (enabled) clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/arrow-back.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: AppTheme.appBarForeground
                opacity: backButton.enabled ? 1 : 0.5
            }
        }
        onClicked: bar.backClicked()
    }
    Label {
        objectName: "appBarTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: bar.title
        font: AppTheme.appBarTitleFont
        color: AppTheme.appBarForeground
        elide: Text.ElideRight
    }
}
