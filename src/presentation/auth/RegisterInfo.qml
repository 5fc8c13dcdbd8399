import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// How a school joins: a chat with the service's support, prefilled.
AppSheet {
    id: sheet
    objectName: "registerInfoSheet"

    required property AuthLibraryController controller

    Rectangle {
        anchors.fill: parent
        color: AppTheme.white
        radius: 32
        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: AppTheme.white
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 24
            contentWidth: width
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: Math.min(scroller.width, ResponsiveHelper.readableWidth)
                x: (scroller.width - width) / 2
                spacing: 12

                Image {
                    objectName: "chartIllustration"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 150
                    source: "image://vector/assets/illustrations/chart.svg"
                    sourceSize.width: 400
                    sourceSize.height: 300
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Daftar Akun"
                    font: AppTextStyle.ts16Bold
                    color: AppTheme.onSurface
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 250
                    Layout.preferredWidth: Math.min(implicitWidth, 250)
                    text: "Sebelum menggunakan aplikasi, silahkan registrasi akun terlebih dahulu."
                    font: AppTextStyle.ts12Reg
                    color: AppTheme.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Item { Layout.preferredHeight: 4 }
                AppButton {
                    objectName: "hubungiKamiButton"
                    text: "Hubungi kami"
                    font: AppTextStyle.ts14Bold
                    iconSource: "image://vector/assets/icons/whatsapp.svg"
                    iconSize: 24
                    backgroundColor: AppTheme.whatsappGreen
                    focus: true
                    onClicked: sheet.controller.contactSupport()
                }
                AppButton {
                    objectName: "batalButton"
                    type: ButtonType.Outlined
                    text: "Batal"
                    font: AppTextStyle.ts14Bold
                    foregroundColor: AppTheme.errorRed
                    borderColor: AppTheme.errorRed
                    onClicked: sheet.controller.closeRegisterInfo()
                }
            }
        }
    }
}
