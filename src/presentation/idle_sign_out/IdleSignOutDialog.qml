import QtQuick
import QtQuick.Layouts
import Toravi

// The student of a shared computer did nothing for a while: unless they stay, the countdown
// ends with a sign-out. Only "Tetap Masuk" answers it.
AppDialog {
    id: dialog
    objectName: "idleSignOutDialog"
    dismissible: false
    padding: 24
    topPadding: 16

    required property IdleSignOutController controller

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        objectName: "idleSignOutTitle"
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: "Masih di sana?"
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }

    contentItem: Text {
        objectName: "idleSignOutText"
        text: dialog.controller.countdownText
        textFormat: Text.PlainText
        font: AppTextStyle.ts14Reg
        color: AppTheme.onSurfaceVariant
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "tetapMasukButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Tetap Masuk"
            focus: true
            onClicked: dialog.controller.stay()
        }
    }
}
