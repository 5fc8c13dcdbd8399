import QtQuick
import QtQuick.Layouts
import Toravi

// Registration of a new member in the chosen library. The back arrow returns to the sign-in.
FormPage {
    id: page
    objectName: "authRegisterPage"
    title: "Daftar Akun"
    backObjectName: "regBackButton"
    formTopMargin: pad
    formBottomMargin: pad

    required property AuthUserController controller

    AuthRegisterForm {
        Layout.fillWidth: true
        controller: page.controller
    }
}
