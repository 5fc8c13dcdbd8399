import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// Registration of a new member in the chosen library. The back arrow returns to the sign-in.
Page {
    id: page
    objectName: "authRegisterPage"

    required property AuthUserController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    // A form reads best at a moderate width, also on a wide desktop window.
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width),
                                               560 + 2 * pad)

    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        height: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.appBarBackground }
        ToolButton {
            id: backButton
            objectName: "regBackButton"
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
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Daftar Akun"
            font: AppTheme.appBarTitleFont
            color: AppTheme.appBarForeground
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, formLoader.implicitHeight + 2 * page.pad)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Loader {
            id: formLoader
            x: (scroller.width - width) / 2
            y: page.pad
            width: page.bodyWidth - 2 * page.pad
            active: page.controller !== null
            sourceComponent: AuthRegisterForm { controller: page.controller }
        }
    }
}
