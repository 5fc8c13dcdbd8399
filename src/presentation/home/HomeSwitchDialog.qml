import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Confirmation of a library switch. A tap outside does not close it; "Batal" and Escape do,
// and "Pindah" switches, showing progress while the service answers.
AppDialog {
    id: dialog
    objectName: "homeSwitchDialog"
    padding: 24
    topPadding: 20
    closePolicy: switching ? Popup.NoAutoClose : Popup.CloseOnEscape

    required property HomeController controller
    readonly property bool switching: controller !== null
                                      && controller.librarySwitch.status.loading

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    contentItem: Text {
        objectName: "switchQuestion"
        textFormat: Text.PlainText
        text: dialog.controller ? dialog.controller.librarySwitch.question : ""
        font: AppTextStyle.ts18Bold
        color: AppTheme.inkDark
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "switchBatalButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            type: ButtonType.Text
            text: "Batal"
            buttonState: dialog.switching ? ButtonState.Disable : ButtonState.Enable
            onClicked: dialog.controller.librarySwitch.cancel()
        }
        AppButton {
            objectName: "switchPindahButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            type: ButtonType.Elevated
            text: "Pindah"
            focus: true
            buttonState: dialog.controller ? dialog.controller.librarySwitch.status.state : ButtonState.Disable
            onClicked: dialog.controller.librarySwitch.confirm()
        }
    }
}
