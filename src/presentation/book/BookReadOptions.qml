import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The read options of a book the member does not hold: borrow it for free while copies are
// ready, or rent it with tokens. What the sheet shows of the book is taken when it opens.
AppSheet {
    id: sheet
    objectName: "bookReadOptions"
    heightFactor: 0.65

    required property BookController controller
    readonly property bool busy: controller !== null
                                 && controller.submitStatus.loading
    // Taken once: the sheet shows the book as it was when it opened.
    readonly property string sampulId: controller ? controller.sampulId : ""
    readonly property string judul: controller ? controller.judul : ""
    readonly property string penerbit: controller ? controller.penerbitNama : ""
    readonly property string tahun: controller ? controller.tahunTerbit : ""
    readonly property string available: controller ? controller.availableText : ""
    readonly property bool canBorrow: controller !== null && controller.canBorrow
    readonly property string rent: controller ? controller.rentText : ""

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 20
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(scroller.width, 560)
            x: (scroller.width - width) / 2
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                BookCover {
                    Layout.preferredWidth: 80
                    Layout.preferredHeight: 112
                    sampulId: sheet.sampulId
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "optionsTitle"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: sheet.judul
                        font: AppTextStyle.ts14Bold
                        color: AppTheme.textStrong
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "optionsPublisher"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: sheet.penerbit
                        font: AppTextStyle.ts14Light
                        color: AppTheme.greyText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        implicitWidth: year.implicitWidth + 20
                        implicitHeight: year.implicitHeight + 8
                        radius: height / 2
                        color: AppTheme.primary
                        Text {
                            id: year
                            objectName: "optionsYear"
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: sheet.tahun
                            font: AppTextStyle.ts10Bold
                            color: AppTheme.calculateLuminanceOf(AppTheme.primary)
                        }
                    }
                }
            }

            AppDivider {
                Layout.fillWidth: true
            }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                implicitWidth: balance.implicitWidth + 28
                implicitHeight: balance.implicitHeight + 12
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: AppTheme.primary
                Text {
                    id: balance
                    objectName: "optionsBalance"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, column.width - 28)
                    textFormat: Text.PlainText
                    text: "Sisa Token Anda " + (sheet.controller ? sheet.controller.balanceText : "0")
                    font: AppTextStyle.ts10Bold
                    color: AppTheme.textStrong
                    elide: Text.ElideRight
                }
            }

            BookOptionCard {
                id: pinjam
                objectName: "optionPinjam"
                Layout.fillWidth: true
                label: "Pinjam"
                secondText: "(Gratis)"
                rightText: sheet.available
                optionEnabled: sheet.canBorrow
                selected: sheet.controller !== null
                          && sheet.controller.selectedOption === BookController.ReadOption.Borrow
                onChosen: sheet.controller.chooseOption(BookController.ReadOption.Borrow)
            }
            BookOptionCard {
                id: sewa
                objectName: "optionSewa"
                Layout.fillWidth: true
                label: "Sewa"
                secondText: sheet.rent
                optionEnabled: true
                selected: sheet.controller !== null
                          && sheet.controller.selectedOption === BookController.ReadOption.Rent
                onChosen: sheet.controller.chooseOption(BookController.ReadOption.Rent)
            }

            AppButton {
                objectName: "kirimButton"
                Layout.topMargin: 6
                type: ButtonType.Elevated
                text: "Kirim"
                buttonState: sheet.controller ? sheet.controller.submitStatus.state : ButtonState.Disable
                onClicked: sheet.controller.submitOption()
            }
            AppButton {
                objectName: "tutupButton"
                type: ButtonType.Outlined
                text: "Tutup"
                onClicked: sheet.controller.closeOptions()
            }
        }
    }
}
