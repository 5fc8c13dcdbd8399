import QtQuick
import QtQuick.Controls.impl
import Toravi

// What a collection card and its sheet show in a row: the cover (with the time left across its
// foot on the last day of access), the title, the author, a chip and the pages read.
Item {
    id: root

    property string sampulId
    property string coverFile
    property string judul
    property string penulis
    property string chipText
    // The chip's text colour; on a filled chip the text is black or white, whichever reads on
    // the library colour.
    property color chipColor: AppTheme.statusGreen
    property bool chipFilled: false
    property string pagesText
    // "3j 25m", or empty when access does not end today.
    property string expiryText
    // When access ends ("Berakhir 20 Des 2026, 14.30") or that it has; empty when unknown.
    property string accessEndText
    property bool accessEnded: false

    implicitHeight: CardMetrics.horzCardHeight - 12

    BookCover {
        id: cover
        objectName: "collectionCover"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: CardMetrics.horzCoverWidth
        sampulId: root.sampulId
        coverFile: root.coverFile

        Rectangle {
            objectName: "expiryStrip"
            visible: root.expiryText.length > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 20
            color: AppTheme.white

            Row {
                anchors.centerIn: parent
                spacing: 3
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/assets/icons/ui/alarm.svg"
                    sourceSize.width: 12
                    sourceSize.height: 12
                    color: AppTheme.statusRed
                }
                Text {
                    objectName: "expiryText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.expiryText
                    font: AppTextStyle.ts10Reg
                    color: AppTheme.textStrong
                }
            }
        }
    }

    Column {
        anchors.left: cover.right
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "collectionTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: root.judul
            font: AppTextStyle.ts14Bold
            color: AppTheme.textStrong
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "collectionAuthor"
            width: parent.width
            textFormat: Text.PlainText
            text: root.penulis
            font: AppTextStyle.ts14Light
            color: AppTheme.textMedium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Flow {
            width: parent.width
            spacing: 8

            Rectangle {
                objectName: "collectionChip"
                width: chipLabel.implicitWidth + 16
                height: chipLabel.implicitHeight + 6
                radius: height / 2
                color: root.chipFilled ? AppTheme.primary : "transparent"
                border.width: root.chipFilled ? 0 : 1
                border.color: root.chipColor

                Text {
                    id: chipLabel
                    objectName: "collectionChipText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.chipText
                    font: AppTextStyle.ts10Bold
                    color: root.chipFilled ? AppTheme.calculateLuminanceOf(AppTheme.primary) : root.chipColor
                }
            }
            Text {
                objectName: "collectionPages"
                height: chipLabel.implicitHeight + 6
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: root.pagesText
                font: AppTextStyle.ts10Light
                color: AppTheme.greyText
            }
        }
        Text {
            objectName: "collectionAccessEnd"
            visible: root.accessEndText.length > 0
            width: parent.width
            textFormat: Text.PlainText
            text: root.accessEndText
            font: root.accessEnded ? AppTextStyle.ts10Bold : AppTextStyle.ts10Reg
            color: root.accessEnded ? AppTheme.statusRed : AppTheme.textMedium
            elide: Text.ElideRight
        }
    }
}
