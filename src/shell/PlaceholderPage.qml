import QtQuick
import QtQuick.Controls
import Toravi

// Stands for a screen that is not built yet: shows the route's name.
Page {
    objectName: "placeholderPage"
    background: Rectangle { color: AppTheme.background }
    header: ToolBar {
        height: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.primary }
        Label {
            anchors.centerIn: parent
            text: AppFrame.title
            font: AppTextStyle.ts18Bold
            color: AppTheme.onPrimary
        }
    }
    Label {
        objectName: "placeholderRouteName"
        anchors.centerIn: parent
        text: Navigator.currentPageName()
        font: AppTextStyle.ts14Reg
    }
}
