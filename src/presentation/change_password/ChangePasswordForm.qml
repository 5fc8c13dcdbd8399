import QtQuick
import QtQuick.Layouts
import Toravi

// The three password fields and "Kirim".
ColumnLayout {
    id: form
    objectName: "changePasswordForm"
    required property ChangePasswordController controller
    readonly property bool loading: controller.status.loading

    spacing: 0

    PasswordField {
        id: oldField
        objectName: "oldPassField"
        fieldName: "oldPass"
        label: "Password Lama"
        controller: form.controller
        obscureText: form.controller.isOldObscure
        eyeTone: form.controller.oldEyeTone
        errorText: ""
        onSubmitted: newField.forceEditorFocus()
        Binding { target: oldField; property: "text"; value: form.controller.oldPassword }
        onChanged: (text) => {
            form.controller.oldPassword = text
            form.controller.onFormChange(text)
        }
    }

    AppDivider {
        Layout.fillWidth: true
        Layout.preferredHeight: 48
    }

    PasswordField {
        id: newField
        objectName: "newPassField"
        fieldName: "newPass"
        label: "Password Baru"
        controller: form.controller
        obscureText: form.controller.isNewObscure
        eyeTone: form.controller.newEyeTone
        errorText: ""
        onSubmitted: confirmField.forceEditorFocus()
        Binding { target: newField; property: "text"; value: form.controller.newPassword }
        onChanged: (text) => {
            form.controller.newPassword = text
            form.controller.onFormChange(text)
        }
    }

    Item { Layout.preferredHeight: 16 }

    PasswordField {
        id: confirmField
        objectName: "conPassField"
        fieldName: "conPass"
        label: "Konfirmasi Password Baru"
        controller: form.controller
        obscureText: form.controller.isConfirmObscure
        eyeTone: form.controller.confirmEyeTone
        errorText: form.controller.status.error
        // Sends only what the button would send as the field was last drawn.
        property int stateAtDraw: form.controller.status.state
        onSubmitted: if (stateAtDraw === ButtonState.Enable) form.controller.resetPassword()
        Binding { target: confirmField; property: "text"; value: form.controller.confirmPassword }
        onChanged: (text) => {
            form.controller.confirmPassword = text
            form.controller.onFormChange(text)
        }
    }

    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: 24
    }

    AppButton {
        objectName: "kirimPasswordButton"
        text: "Kirim"
        buttonState: form.controller.status.state
        onClicked: form.controller.resetPassword()
    }
}
