import QtQuick
import QtQuick.Controls
import Toravi

// A tab whose screen comes later: its title in the app bar and nothing below.
Page {
    id: root
    objectName: "tabPlaceholder"

    background: Rectangle { color: AppTheme.background }
    header: ToolBar {
        height: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.appBarBackground }
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: AppTheme.appBarTitleFont
            color: AppTheme.appBarForeground
        }
    }
}
