import QtQuick
import Toravi

// One message. Unread ones stand out on grey with a red dot; a tap (or Enter, Space) shows the
// whole body or folds it back, and the message counts as read from then on.
Rectangle {
    id: card

    property string title
    property string body
    property string dateText
    property bool isRead: false
    property bool isExpanded: false

    signal tapped()

    implicitHeight: content.implicitHeight + 16
    color: isRead ? AppTheme.background : AppTheme.noticeUnread
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: body
    Accessible.onPressAction: card.tapped()

    Keys.onReturnPressed: card.tapped()
    Keys.onEnterPressed: card.tapped()
    Keys.onSpacePressed: card.tapped()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }

    Column {
        id: content
        x: 24
        y: 8
        width: card.width - 48

        Row {
            width: parent.width
            spacing: 8

            Rectangle {
                objectName: "unreadDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: AppTheme.unreadDot
                visible: !card.isRead
            }
            Text {
                objectName: "notificationTitle"
                width: parent.width - (card.isRead ? 0 : 16)
                textFormat: Text.PlainText
                text: card.title
                font: AppTextStyle.ts14Bold
                color: AppTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            objectName: "notificationBody"
            width: parent.width
            textFormat: Text.PlainText
            text: card.body
            font: AppTextStyle.ts12Reg
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
            elide: Text.ElideRight
            maximumLineCount: card.isExpanded ? 100000 : 4
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "notificationDate"
            width: parent.width
            text: card.dateText
            font: AppTextStyle.ts10Light
            color: AppTheme.greyText
        }
    }

    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: card.activeFocus
    }
}
