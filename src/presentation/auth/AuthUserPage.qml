import QtQuick
import QtQuick.Controls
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

    Loader {
        id: formLoader
        Layout.fillWidth: true
        sourceComponent: page.controller.isForgot ? forgotForm : loginForm
        // Switching between the sign-in and the reset form opens the other form.
        onLoaded: if (page.opened) page.focusFirstEmptyFieldSoon()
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
