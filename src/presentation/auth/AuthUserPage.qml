import QtQuick
import QtQuick.Layouts
import Toravi

// Second step of signing in: the chosen library on top, the sign-in or the reset form below.
// There is no way back but "Kembali" of the form.
FormPage {
    id: page
    objectName: "authUserPage"

    required property AuthUserController controller

    Component.onCompleted: controller.setLibraryArgument(Navigator.currentArgument)

    banner: LibraryHeader {
        libraryName: page.controller.libraryName
        logoUrl: page.controller.libraryLogoUrl
    }

    // Both forms stay built (their texts live in the controller); the one not asked for hides.
    AuthLoginForm {
        Layout.fillWidth: true
        visible: !page.controller.isForgot
        controller: page.controller
    }
    AuthForgotForm {
        Layout.fillWidth: true
        visible: page.controller.isForgot
        controller: page.controller
    }

    // Switching between the sign-in and the reset form opens the other form.
    Connections {
        target: page.controller
        function onIsForgotChanged() {
            if (page.opened)
                page.focusFirstEmptyFieldSoon()
        }
    }
}
