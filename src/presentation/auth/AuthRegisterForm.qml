import QtQuick
import QtQuick.Layouts
import Toravi

// The registration form.
ColumnLayout {
    id: form
    objectName: "authRegisterForm"
    required property AuthUserController controller
    readonly property bool loading: controller.registerStatus.loading
    readonly property string passwordProblem: controller._validatePassword(controller.password)

    spacing: 16

    Rectangle {
        objectName: "registerErrorBox"
        Layout.fillWidth: true
        visible: form.controller.registerStatus.isError
        implicitHeight: errorText.implicitHeight + 48
        color: AppTheme.errorRed50
        border.color: AppTheme.errorRed300
        border.width: 1
        radius: 8
        Text {
            id: errorText
            objectName: "registerErrorText"
            anchors.fill: parent
            anchors.margins: 24
            textFormat: Text.PlainText
            text: form.controller.registerStatus.error
            font: AppTextStyle.ts12Reg
            color: AppTheme.errorRed700
            wrapMode: Text.Wrap
        }
    }

    AppTextField {
        id: usernameField
        objectName: "regUsernameField"
        label: "Username (min 3 karakter)"
        enabled: !form.loading
        onChanged: (text) => {
            form.controller.username = text
            form.controller.onRegisterFormChange(text)
        }
        onSubmitted: emailField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: usernameField; property: "text"; value: form.controller.username }
    }
    AppTextField {
        id: emailField
        objectName: "regEmailField"
        label: "Email"
        inputMethodHints: Qt.ImhEmailCharactersOnly
        enabled: !form.loading
        onChanged: (text) => {
            form.controller.email = text
            form.controller.onRegisterFormChange(text)
        }
        onSubmitted: namaField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: emailField; property: "text"; value: form.controller.email }
    }
    AppTextField {
        id: namaField
        objectName: "regNamaField"
        label: "Nama Lengkap"
        enabled: !form.loading
        onChanged: (text) => {
            form.controller.nama = text
            form.controller.onRegisterFormChange(text)
        }
        onSubmitted: teleponField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: namaField; property: "text"; value: form.controller.nama }
    }

    JenisKelaminBox {
        objectName: "jenisKelaminBox"
        Layout.fillWidth: true
        enabled: !form.loading
        options: form.controller.jenisKelaminOptions
        value: form.controller.jenisKelamin
        onChosen: (v) => form.controller.jenisKelamin = v
    }

    AppTextField {
        id: teleponField
        objectName: "regTeleponField"
        label: "No. Telepon (opsional)"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        enabled: !form.loading
        onChanged: (text) => form.controller.noTelepon = text
        onSubmitted: passwordField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: teleponField; property: "text"; value: form.controller.noTelepon }
    }
    AppTextField {
        id: passwordField
        objectName: "regPasswordField"
        label: "Password"
        obscureText: form.controller.isObscure
        enabled: !form.loading
        isError: form.passwordProblem.length > 0
        errorText: form.passwordProblem
        onChanged: (text) => {
            form.controller.password = text
            form.controller.onRegisterFormChange(text)
        }
        onSubmitted: confirmField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: passwordField; property: "text"; value: form.controller.password }
        suffixIcon: EyeButton {
            objectName: "regPasswordEyeButton"
            hidden: form.controller.isObscure
            onClicked: form.controller.toggleObscure()
        }
    }
    AppTextField {
        id: confirmField
        objectName: "regConfirmField"
        label: "Konfirmasi Password"
        obscureText: form.controller.isObscure
        enabled: !form.loading
        isError: form.controller.confirmProblem.length > 0
        errorText: form.controller.confirmProblem
        onChanged: (text) => form.controller.passwordConfirm = text
        onTappedOutside: clearFocus()
        Binding { target: confirmField; property: "text"; value: form.controller.passwordConfirm }
        suffixIcon: EyeButton {
            objectName: "regConfirmEyeButton"
            hidden: form.controller.isObscure
            onClicked: form.controller.toggleObscure()
        }
    }

    AppButton {
        objectName: "daftarButton"
        text: "Daftar"
        buttonState: form.controller.registerStatus.state
        onClicked: form.controller.onSubmitRegister()
    }
    AppButton {
        objectName: "regKembaliButton"
        Layout.topMargin: -8
        type: ButtonType.Outlined
        text: "Kembali"
        buttonState: form.loading ? ButtonState.Loading : ButtonState.Enable
        onClicked: Navigator.back()
    }
}
