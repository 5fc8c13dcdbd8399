import QtQuick
import Toravi

// "Keluar": asks whether to sign out.
AppButton {
    id: root
    objectName: "keluarButton"

    required property ProfileController controller

    type: ButtonType.Elevated
    text: "Keluar"
    onClicked: root.controller.showLogoutDialog()
}
