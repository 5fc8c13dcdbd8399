import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// Answers "/" when the database engine could not be prepared: a spinner, and over it a dialog
// that reports the error and offers to copy it, to carry on, or to quit.
Page {
    id: page
    objectName: "errorHandler"
    background: Rectangle { color: AppTheme.background }

    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }

    readonly property color red700: AppTheme.errorRed700

    Dialog {
        id: dialog
        objectName: "initializationErrorDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        width: Math.min(parent ? parent.width - 32 : 560, 560)
        padding: 20

        header: RowLayout {
            spacing: 8
            Item { Layout.preferredWidth: 12 }
            IconImage {
                Layout.topMargin: 20
                source: "qrc:/assets/icons/ui/error-outline.svg"
                sourceSize.width: 28
                sourceSize.height: 28
                color: page.red700
            }
            Label {
                Layout.topMargin: 20
                Layout.fillWidth: true
                text: "Initialization Error"
                font: AppTextStyle.ts18Bold
                wrapMode: Text.Wrap
            }
        }

        contentItem: ErrorTextView {}

        footer: Flow {
            spacing: 8
            padding: 12
            layoutDirection: Qt.RightToLeft
            width: dialog.width
            // Right to left, so the order on screen is Copy Error, Continue, Exit App.
            Button {
                objectName: "exitAppButton"
                Accessible.onPressAction: if (enabled) clicked()
                flat: true
                text: "Exit App"
                icon.source: "qrc:/assets/icons/ui/close.svg"
                icon.color: page.red700
                palette.buttonText: page.red700
                onClicked: AppFrame.exitApp()
            }
            Button {
                objectName: "continueButton"
                Accessible.onPressAction: if (enabled) clicked()
                flat: true
                text: "Continue"
                icon.source: "qrc:/assets/icons/ui/refresh.svg"
                onClicked: {
                    dialog.close()
                    AppFrame.continueAfterError()
                }
            }
            Button {
                objectName: "copyErrorButton"
                Accessible.onPressAction: if (enabled) clicked()
                flat: true
                text: "Copy Error"
                icon.source: "qrc:/assets/icons/ui/copy.svg"
                onClicked: AppFrame.copyError()
            }
        }
    }

    // Opened after the frame in which the screen was built.
    Timer {
        interval: 0
        running: true
        onTriggered: dialog.open()
    }
}
