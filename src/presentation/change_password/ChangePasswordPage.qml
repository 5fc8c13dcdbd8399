import QtQuick
import QtQuick.Layouts
import Toravi

// Change of the password: old, new, confirmation, and "Kirim" at the foot. The screen stays
// while "Kirim" is on its way: the new session's token is stored as it comes back.
FormPage {
    id: page
    objectName: "changePasswordPage"
    title: "Keamanan Akun"
    backObjectName: "changePasswordBackButton"
    backEnabled: !controller.status.loading
    fillHeight: true
    formTopMargin: pad
    formBottomMargin: pad

    required property ChangePasswordController controller

    ChangePasswordForm {
        Layout.fillWidth: true
        Layout.fillHeight: true
        controller: page.controller
    }
}
