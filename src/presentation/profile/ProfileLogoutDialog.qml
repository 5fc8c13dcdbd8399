import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The question before signing out, as a sheet over three quarters of the window.
AppSheet {
    id: sheet
    objectName: "profileLogoutSheet"
    heightFactor: 0.75

    required property ProfileController controller
    readonly property bool leaving: controller !== null
                                    && controller.logoutStatus.loading

    background: Rectangle {
        color: AppTheme.background
        radius: 32
        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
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
            width: Math.min(scroller.width, 480)
            x: (scroller.width - width) / 2
            spacing: 16

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 160
                source: "qrc:/assets/illustrations/logout.svg"
                sourceSize.width: 400
                sourceSize.height: 320
                fillMode: Image.PreserveAspectFit
            }
            Text {
                Layout.fillWidth: true
                text: "Anda Yakin Untuk Keluar Aplikasi?"
                font: AppTextStyle.ts18Bold
                color: AppTheme.inkDark
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                Layout.preferredWidth: 250
                Layout.alignment: Qt.AlignHCenter
                text: "Pastikan semua perubahan Anda disimpan dengan baik sebelum keluar dari Aplikasi. Kami selalu disini jika Anda kembali."
                font: AppTextStyle.ts12Reg
                color: AppTheme.greyText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            AppButton {
                objectName: "keluarAplikasiButton"
                Layout.topMargin: 8
                type: ButtonType.Elevated
                backgroundColor: AppTheme.errorRed
                text: "Keluar Dari Aplikasi"
                focus: true
                buttonState: sheet.controller ? sheet.controller.logoutStatus.state : ButtonState.Disable
                onClicked: sheet.controller.logout()
            }
            AppButton {
                objectName: "logoutBatalButton"
                type: ButtonType.Outlined
                foregroundColor: AppTheme.cancelGreen
                borderColor: AppTheme.cancelGreen
                text: "Batal"
                buttonState: sheet.leaving ? ButtonState.Disable : ButtonState.Enable
                onClicked: Navigator.back()
            }
        }
    }
}
