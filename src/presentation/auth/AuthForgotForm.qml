import QtQuick
import QtQuick.Layouts
import Toravi

// Request of a password-reset e-mail, and the notice once it is sent.
ColumnLayout {
    id: form
    objectName: "authForgotForm"
    required property AuthUserController controller
    readonly property bool loading: controller.forgotStatus.loading

    spacing: 16

    // --- sent ---
    FormTitle {
        visible: form.controller.isForgotSent
        text: "Permintaan Reset Password Berhasil!"
        font: AppTextStyle.ts16Bold
    }
    FormTitle {
        visible: form.controller.isForgotSent
        text: "Kami telah mengirimkan informasi mengenai reset password untuk akun Anda, silahkan periksa kotak pesan email Anda."
        font: AppTextStyle.ts12Reg
    }
    AppButton {
        objectName: "sentKembaliButton"
        visible: form.controller.isForgotSent
        type: ButtonType.Outlined
        text: "Kembali"
        buttonState: ButtonState.Enable
        onClicked: {
            form.controller.isForgotSent = false
            form.controller.isForgot = false
        }
    }

    // --- request ---
    FormTitle {
        visible: !form.controller.isForgotSent
        text: "Lupa Password"
        font: AppTextStyle.ts14Bold
    }
    FormTitle {
        visible: !form.controller.isForgotSent
        Layout.topMargin: -8
        text: "Jangan panik, lakukan sesuai instruksi yang diperintah."
        font: AppTextStyle.ts10Light
        color: AppTheme.greyText
    }
    FormTitle {
        visible: !form.controller.isForgotSent
        Layout.topMargin: -12
        text: "Tolong masukan email Anda."
        font: AppTextStyle.ts10Light
        color: AppTheme.greyText
    }
    AppTextField {
        id: emailField
        objectName: "emailField"
        visible: !form.controller.isForgotSent
        Layout.topMargin: 8
        label: "Email"
        inputMethodHints: Qt.ImhEmailCharactersOnly
        enabled: !form.loading
        isError: form.controller.forgotStatus.isError
        errorText: form.controller.forgotStatus.error
        // Sends only what the button would send as the field was last drawn.
        property int stateAtDraw: form.controller.forgotStatus.state
        onChanged: (text) => {
            form.controller.email = text
            form.controller.onForgotFormChange(text)
        }
        onSubmitted: if (stateAtDraw === ButtonState.Enable) form.controller.onSubmitForgot()
        onTappedOutside: clearFocus()
        Binding { target: emailField; property: "text"; value: form.controller.email }
    }
    AppButton {
        objectName: "kirimButton"
        visible: !form.controller.isForgotSent
        text: "Kirim"
        buttonState: form.controller.forgotStatus.state
        onClicked: form.controller.onSubmitForgot()
    }
    AppButton {
        objectName: "forgotKembaliButton"
        visible: !form.controller.isForgotSent
        Layout.topMargin: -8
        type: ButtonType.Outlined
        text: "Kembali"
        buttonState: form.loading ? ButtonState.Loading : ButtonState.Enable
        onClicked: form.controller.isForgot = false
    }
}
