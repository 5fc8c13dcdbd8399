import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Second step of signing in: the chosen library on top, the sign-in or the reset form below.
// There is no way back but "Kembali" of the form.
Page {
    id: page
    objectName: "authUserPage"

    required property AuthUserController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    background: Rectangle { color: AppTheme.background }

    Component.onCompleted: if (controller) controller.setLibraryArgument(Navigator.currentArgument)

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            width: page.bodyWidth
            spacing: 0

            LibraryHeader {
                Layout.fillWidth: true
                libraryName: page.controller ? page.controller.libraryName : "-"
                logoUrl: page.controller ? page.controller.libraryLogoUrl : ""
            }

            Loader {
                // A form reads best at a moderate width, also on a wide desktop window.
                Layout.fillWidth: true
                Layout.maximumWidth: 560
                Layout.alignment: Qt.AlignHCenter
                Layout.leftMargin: page.pad
                Layout.rightMargin: page.pad
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                active: page.controller !== null
                sourceComponent: page.controller && page.controller.isForgot ? forgotForm : loginForm
            }
        }
    }

    Component {
        id: loginForm
        AuthLoginForm { controller: page.controller }
    }
    Component {
        id: forgotForm
        AuthForgotForm { controller: page.controller }
    }
}
