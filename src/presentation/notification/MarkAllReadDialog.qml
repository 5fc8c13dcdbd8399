import QtQuick
import QtQuick.Layouts
import Toravi

// The question before every message counts as read.
AppDialog {
    id: dialog
    objectName: "markAllReadDialog"
    padding: 24
    topPadding: 16

    required property NotificationsController controller

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        objectName: "markAllReadTitle"
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: "Apa Anda yakin?"
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }

    contentItem: Text {
        objectName: "markAllReadText"
        text: "Seluruh notifikasi akan ditandai telah dibaca setelah ini"
        font: AppTextStyle.ts14Reg
        color: AppTheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "batalButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            type: ButtonType.Text
            text: "Batal"
            focus: true
            onClicked: dialog.controller.closeMarkAsReadDialog()
        }
        AppButton {
            objectName: "yaButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Ya"
            onClicked: dialog.controller.markAllAsRead()
        }
    }
}
