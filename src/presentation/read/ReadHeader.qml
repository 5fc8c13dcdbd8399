import QtQuick
import Toravi

// Title, author and page count of the book, centred on white, with a thin line below.
Rectangle {
    id: root

    required property BookReaderController controller

    objectName: "readHeader"
    color: AppTheme.white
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
            text: root.controller.titleText
            font: AppTextStyle.ts16Bold
            color: AppTheme.onSurface
            elide: Text.ElideRight
        }
        Text {
            objectName: "readAuthor"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.authorText
            font: AppTextStyle.ts14Reg
            color: AppTheme.onSurface
            elide: Text.ElideRight
        }
        Text {
            objectName: "readPages"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.pagesText
            font: AppTextStyle.ts10Light
            color: AppTheme.greyText
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppTheme.divider
    }
}
