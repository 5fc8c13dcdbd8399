import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The sheet that a collection card opens: the book's row with its type, the divider, an
// optional note (the token balance) and "Baca" / "Batal". Half the window high, scrollable.
AppSheet {
    id: sheet
    heightFactor: 0.5

    // The route's argument: judul, penulis, sampulId, tipeText, pagesText (and the ids).
    property var argument: ({})
    // Shown in an outlined pill between the divider and the buttons, when not empty.
    property string note

    signal readClicked()

    background: Rectangle {
        color: AppTheme.white
        radius: 16
        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: AppTheme.white
        }
    }

    Component.onCompleted: argument = Navigator.currentArgument ?? ({})

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 16
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(scroller.width, 560)
            x: (scroller.width - width) / 2
            spacing: 16

            CollectionCardRow {
                Layout.fillWidth: true
                Layout.preferredHeight: CardMetrics.horzCardHeight - 12
                sampulId: sheet.argument.sampulId ?? ""
                coverFile: sheet.argument.coverFile ?? ""
                judul: sheet.argument.judul ?? "-"
                penulis: sheet.argument.penulis ?? "-"
                chipText: sheet.argument.tipeText ?? "-"
                chipFilled: true
                pagesText: sheet.argument.pagesText ?? ""
            }
            AppDivider {
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "readSheetNote"
                visible: sheet.note.length > 0
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: noteText.implicitWidth + 32
                Layout.preferredHeight: noteText.implicitHeight + 12
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: AppTheme.primary
                Text {
                    id: noteText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: sheet.note
                    font: AppTextStyle.ts10Bold
                    color: AppTheme.primary
                }
            }
            AppButton {
                objectName: "readSheetBaca"
                Layout.fillWidth: true
                text: "Baca"
                focus: true
                onClicked: sheet.readClicked()
            }
            AppButton {
                objectName: "readSheetBatal"
                Layout.fillWidth: true
                type: ButtonType.Outlined
                text: "Batal"
                onClicked: sheet.close()
            }
        }
    }
}
