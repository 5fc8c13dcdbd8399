import QtQuick
import QtQuick.Controls.impl
import Toravi

// Title, author and page count of the book, centred on white, with a thin line below.
Rectangle {
    id: root

    required property BookReaderController controller

    objectName: "readHeader"
    color: root.controller.look.isDay ? AppTheme.white : root.controller.look.chrome
    implicitHeight: lines.implicitHeight + 17

    Column {
        id: lines
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 2

        Text {
            objectName: "readTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.controller.book.titleText
            font: AppTextStyle.ts16Bold
            color: root.controller.look.isDay ? AppTheme.onSurface : root.controller.look.onChrome
            elide: Text.ElideRight
        }
        Text {
            objectName: "readAuthor"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.controller.book.authorText
            font: AppTextStyle.ts14Reg
            color: root.controller.look.isDay ? AppTheme.onSurface : root.controller.look.onChrome
            elide: Text.ElideRight
        }
        Text {
            objectName: "readPages"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.controller.book.pagesText
            font: AppTextStyle.ts10Light
            color: AppTheme.greyText
        }
        Text {
            objectName: "readAccessEnded"
            visible: root.controller.book.accessEnded
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.controller.book.accessEndedText
            font: AppTextStyle.ts10Bold
            color: AppTheme.statusRed
        }
        // The member's access to the book ends today: how long is left.
        Row {
            objectName: "readTimeLeft"
            visible: root.controller.book.timeLeftText.length > 0 && !root.controller.book.accessEnded
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/icons/ui/alarm.svg"
                sourceSize.width: 12
                sourceSize.height: 12
                color: AppTheme.statusRed
            }
            Text {
                objectName: "readTimeLeftText"
                anchors.verticalCenter: parent.verticalCenter
                text: "Sisa waktu baca " + root.controller.book.timeLeftText
                font: AppTextStyle.ts10Reg
                color: AppTheme.statusRed
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.controller.look.isDay ? AppTheme.divider : root.controller.look.background
    }
}
