import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The member's account: a greeting, the account settings and, fixed at the foot, sign-out.
Page {
    id: page
    objectName: "profilePage"

    required property ProfileController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    background: Rectangle { color: AppTheme.background }

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - page.bodyWidth) / 2
            width: page.bodyWidth
            spacing: 16

            ProfileHeader {
                Layout.fillWidth: true
                controller: page.controller
                pad: page.pad
            }
            ProfileSettings {
                Layout.fillWidth: true
                Layout.leftMargin: page.pad
                Layout.rightMargin: page.pad
                controller: page.controller
            }
        }
    }

    Item {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: logoutButton.height + 2 * page.pad

        ProfileLogoutButton {
            id: logoutButton
            x: (footer.width - page.bodyWidth) / 2 + page.pad
            y: page.pad
            width: page.bodyWidth - 2 * page.pad
            controller: page.controller
        }
    }
}
