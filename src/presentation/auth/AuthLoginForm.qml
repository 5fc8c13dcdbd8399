import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// User name and password of the chosen library's member.
ColumnLayout {
    id: form
    objectName: "authLoginForm"
    required property AuthUserController controller
    readonly property bool loading: controller.loginStatus.loading
    // The outlined buttons react unless the form is sending.
    readonly property int secondaryState: loading ? ButtonState.Loading : ButtonState.Enable

    spacing: 16

    FormTitle {
        text: "Selamat Datang di Aplikasi Perpustakaan"
        font: AppTextStyle.ts14Bold
    }
    FormTitle {
        Layout.topMargin: -8
        text: "Silakan login untuk memulai perjalanan menjelajah berbagai macam literasi dari generasi ke generasi."
        font: AppTextStyle.ts10Light
        color: AppTheme.greyText
    }

    AppTextField {
        id: usernameField
        objectName: "usernameField"
        Layout.topMargin: 8
        label: "Username"
        enabled: !form.loading
        isError: form.controller.loginStatus.isError
        errorText: ""
        onChanged: (text) => {
            form.controller.username = text
            form.controller.onLoginFormChange(text)
        }
        onSubmitted: passwordField.forceEditorFocus()
        onTappedOutside: clearFocus()
        Binding { target: usernameField; property: "text"; value: form.controller.username }
    }

    AppTextField {
        id: passwordField
        objectName: "passwordField"
        label: "Password"
        obscureText: form.controller.isObscure
        enabled: !form.loading
        isError: form.controller.loginStatus.isError
        errorText: form.controller.loginStatus.error
        onChanged: (text) => {
            form.controller.password = text
            form.controller.onLoginFormChange(text)
        }
        onSubmitted: form.controller.onSubmitLogin()
        onTappedOutside: clearFocus()
        onEditingChanged: form.controller.setPasswordFocus(editing)
        Binding { target: passwordField; property: "text"; value: form.controller.password }
        suffixIcon: EyeButton {
            objectName: "passwordEyeButton"
            hidden: form.controller.isObscure
            tone: form.controller.passwordEyeTone
            onClicked: form.controller.toggleObscure()
        }
    }

    AbstractButton {
        id: forgotLink
        objectName: "lupaPasswordButton"
        Layout.alignment: Qt.AlignRight
        Layout.topMargin: -8
        padding: 4
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        text: "Lupa password?"
        Accessible.name: text
        Accessible.onPressAction: clicked()
        contentItem: Text {
            text: forgotLink.text
            font.family: AppTextStyle.ts10Reg.family
            font.pixelSize: AppTextStyle.ts10Reg.pixelSize
            font.weight: AppTextStyle.ts10Reg.weight
            font.underline: forgotLink.hovered || forgotLink.visualFocus
            color: AppTheme.primary
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: form.controller.isForgot = true
    }

    AppButton {
        objectName: "masukButton"
        text: "Masuk"
        buttonState: form.controller.loginStatus.state
        onClicked: form.controller.onSubmitLogin()
    }
    AppButton {
        objectName: "daftarAkunButton"
        Layout.topMargin: -8
        type: ButtonType.Outlined
        text: "Daftar Akun"
        buttonState: form.secondaryState
        onClicked: form.controller.openRegister()
    }
    AppButton {
        objectName: "kembaliButton"
        Layout.topMargin: -8
        type: ButtonType.Outlined
        text: "Kembali"
        buttonState: form.secondaryState
        onClicked: form.controller.backToLibrary()
    }
}
