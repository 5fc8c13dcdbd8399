pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The member's messages, with a way to mark them all read.
Page {
    id: page
    objectName: "notificationsPage"

    required property NotificationsController controller

    background: Rectangle { color: AppTheme.background }
    header: AppBar {
        title: "Notifikasi (50)"
        onBackClicked: Navigator.back()
    }

    Item {
        id: markAll
        objectName: "markAllReadRow"
        anchors.top: parent.top
        width: parent.width
        height: markAllText.implicitHeight + 32
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: markAllText.text
        Accessible.onPressAction: page.controller.showMarkAsReadDialog()

        Keys.onReturnPressed: page.controller.showMarkAsReadDialog()
        Keys.onEnterPressed: page.controller.showMarkAsReadDialog()
        Keys.onSpacePressed: page.controller.showMarkAsReadDialog()

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: page.controller.showMarkAsReadDialog()
        }
        Text {
            id: markAllText
            x: 24
            width: parent.width - 48
            anchors.verticalCenter: parent.verticalCenter
            text: "Tandai Semua Telah Dibaca"
            font: AppTextStyle.ts14Bold
            color: AppTheme.primary
            elide: Text.ElideRight
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            color: "transparent"
            border.width: 2
            border.color: AppTheme.primary
            visible: markAll.activeFocus
        }
    }
    AppDivider {
        id: divider
        anchors.top: markAll.bottom
        width: parent.width
        height: 1
    }

    ListView {
        id: list
        objectName: "notificationList"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: page.controller.notifications
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: NotificationCard {
            required property int index
            required title
            required body
            required dateText
            required isRead
            required isExpanded
            objectName: "notificationCard" + index
            width: ListView.view.width
            onTapped: page.controller.notifications.tap(index)
            onActiveFocusChanged: {
                if (activeFocus)
                    ListView.view.positionViewAtIndex(index, ListView.Contain)
            }
        }
    }
}
