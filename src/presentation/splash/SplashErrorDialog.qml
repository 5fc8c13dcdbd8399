import QtQuick
import QtQuick.Layouts
import Toravi

// The service cannot be reached at start: retry, or read the downloaded books offline (not on a
// computer shared by a class). Neither a tap outside nor Escape closes it; an action must be
// chosen.
AppDialog {
    id: dialog
    objectName: "splashErrorDialog"
    dismissible: false
    // Not drawn (the header below is), but what a screen reader calls the dialog.
    title: "Terjadi kesalahan"
    padding: 24
    topPadding: 20

    required property SplashController controller

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        objectName: "splashErrorTitle"
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: dialog.title
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }

    contentItem: Text {
        objectName: "splashErrorText"
        textFormat: Text.PlainText
        text: dialog.controller.errorText
        // A plain text is not read out on its own in Qt 6.4.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: AppTextStyle.ts14Reg
        color: AppTheme.onSurfaceVariant
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            id: reloadButton
            objectName: "muatUlangButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            type: ButtonType.Text
            text: "Muat Ulang"
            focus: true
            onClicked: dialog.controller.reload()
        }
        AppButton {
            objectName: "modeOfflineButton"
            visible: dialog.controller.offlineOffered
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            type: ButtonType.Text
            text: "Mode Offline"
            onClicked: dialog.controller.openOffline()
        }
    }
}
