import QtQuick
import QtTest
import Toravi

// The sign-in, reset, registration and change-password forms as a member types into them.
Item {
    id: host
    width: 420
    height: 1400

    Component { id: userController; AuthUserController {} }
    Component { id: passwordController; ChangePasswordController {} }
    Component { id: loginForm; AuthLoginForm { width: 400 } }
    Component { id: forgotForm; AuthForgotForm { width: 400 } }
    Component { id: registerForm; AuthRegisterForm { width: 400 } }
    Component { id: changeForm; ChangePasswordForm { width: 400; height: 600 } }

    TestCase {
        name: "AuthForms"
        when: windowShown

        function make(formComponent, controllerComponent) {
            const c = createTemporaryObject(controllerComponent, host)
            verify(c)
            const f = createTemporaryObject(formComponent, host, { controller: c })
            verify(f)
            return f
        }
        function typeInto(form, name, text) {
            const field = findChild(form, name)
            verify(field, name)
            const input = findChild(field, "textFieldInput")
            input.forceActiveFocus()
            tryVerify(() => input.activeFocus)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        function button(form, name) {
            const b = findChild(form, name)
            verify(b, name)
            return b
        }
        function errorLine(form, name) {
            return findChild(findChild(form, name), "textFieldError")
        }

        function test_masukNeedsBothFields() {
            const form = make(loginForm, userController)
            compare(button(form, "masukButton").buttonState, ButtonState.Disable)
            typeInto(form, "usernameField", "siswa")
            compare(button(form, "masukButton").buttonState, ButtonState.Disable)
            typeInto(form, "passwordField", "rahasia")
            compare(form.controller.username, "siswa")
            compare(form.controller.password, "rahasia")
            compare(button(form, "masukButton").buttonState, ButtonState.Enable)
            // The outlined buttons react while the form is not sending.
            compare(button(form, "daftarAkunButton").buttonState, ButtonState.Enable)
            compare(button(form, "kembaliButton").buttonState, ButtonState.Enable)
        }

        function test_eyeShowsAndHidesThePassword() {
            const form = make(loginForm, userController)
            typeInto(form, "passwordField", "abc")
            const input = findChild(findChild(form, "passwordField"), "textFieldInput")
            compare(input.echoMode, TextInput.Password)
            mouseClick(button(form, "passwordEyeButton"))
            compare(form.controller.isObscure, false)
            compare(input.echoMode, TextInput.Normal)
        }

        function test_forgotEmailGatesKirim_data() {
            return [
                { tag: "no dot after @", email: "siswa@sekolah", enabled: false },
                { tag: "complete", email: "siswa@sekolah.id", enabled: true }
            ]
        }
        function test_forgotEmailGatesKirim(data) {
            const form = make(forgotForm, userController)
            typeInto(form, "emailField", data.email)
            compare(button(form, "kirimButton").buttonState,
                    data.enabled ? ButtonState.Enable : ButtonState.Disable)
            if (!data.enabled) {
                // Enter does nothing while "Kirim" is disabled.
                keyClick(Qt.Key_Return)
                compare(form.controller.forgotStatus.state, ButtonState.Disable)
                verify(!form.controller.forgotStatus.isError)
            }
        }

        function test_registerPasswordMessages() {
            const form = make(registerForm, userController)
            typeInto(form, "regPasswordField", "abc")
            compare(errorLine(form, "regPasswordField").text, "Password minimal 8 karakter")
            verify(errorLine(form, "regPasswordField").visible)
            // The empty confirmation no longer matches, at once.
            compare(errorLine(form, "regConfirmField").text, "Konfirmasi password tidak cocok")
            typeInto(form, "regPasswordField", "defgH1!")
            verify(!errorLine(form, "regPasswordField").visible)
            typeInto(form, "regConfirmField", "abcdefgH1!")
            verify(!errorLine(form, "regConfirmField").visible)
        }

        // An assistive tool presses a row of the gender list as a click does: the row is
        // chosen and the list closes.
        function test_genderRowsArePressedByAssistiveTools() {
            const form = make(registerForm, userController)
            const box = findChild(form, "jenisKelaminBox")
            verify(box)
            verify(box.count > 1)
            box.popup.open()
            tryVerify(() => box.popup.opened)
            const list = box.popup.contentItem
            tryVerify(() => list.itemAtIndex(1) !== null)
            list.itemAtIndex(1).Accessible.pressAction()
            compare(form.controller.jenisKelamin, box.options[1])
            tryVerify(() => !box.popup.visible)
        }

        function test_daftarWaitsForThreeLetters() {
            const form = make(registerForm, userController)
            typeInto(form, "regUsernameField", "ab")
            typeInto(form, "regEmailField", "ab@sekolah.id")
            typeInto(form, "regNamaField", "Ani")
            typeInto(form, "regPasswordField", "x")
            compare(button(form, "daftarButton").buttonState, ButtonState.Disable)
            typeInto(form, "regUsernameField", "c")
            compare(button(form, "daftarButton").buttonState, ButtonState.Enable)
        }

        function test_errorBoxStaysWhileOnlyThePhoneChanges() {
            const form = make(registerForm, userController)
            typeInto(form, "regUsernameField", "abc")
            typeInto(form, "regEmailField", "ab@sekolah.id")
            typeInto(form, "regNamaField", "Ani")
            typeInto(form, "regPasswordField", "x")
            // No library was chosen: the form says so without asking the server.
            mouseClick(button(form, "daftarButton"))
            const box = findChild(form, "registerErrorBox")
            tryVerify(() => box.visible)
            compare(findChild(form, "registerErrorText").text,
                    "Kode perpustakaan tidak ditemukan. Silakan kembali dan pilih perpustakaan.")
            typeInto(form, "regTeleponField", "0812")
            compare(form.controller.noTelepon, "0812")
            verify(box.visible)
            typeInto(form, "regNamaField", "k")
            verify(!box.visible)
        }

        function test_registerEnterMovesAlongTheFields() {
            const form = make(registerForm, userController)
            typeInto(form, "regUsernameField", "abc")
            keyClick(Qt.Key_Return)
            const email = findChild(findChild(form, "regEmailField"), "textFieldInput")
            tryVerify(() => email.activeFocus)
        }

        function test_changePasswordKirim_data() {
            return [
                { tag: "ready", oldPass: "Lama#1", newPass: "Baru#2", confirm: "Baru#2", enabled: true },
                { tag: "same as old", oldPass: "Sama#1", newPass: "Sama#1", confirm: "Sama#1", enabled: false },
                { tag: "one char off", oldPass: "Lama#1", newPass: "Baru#2", confirm: "Baru#3", enabled: false }
            ]
        }
        function test_changePasswordKirim(data) {
            const form = make(changeForm, passwordController)
            typeInto(form, "oldPassField", data.oldPass)
            compare(form.controller.focus, "oldPass")
            typeInto(form, "newPassField", data.newPass)
            compare(form.controller.focus, "newPass")
            typeInto(form, "conPassField", data.confirm)
            compare(button(form, "kirimPasswordButton").buttonState,
                    data.enabled ? ButtonState.Enable : ButtonState.Disable)
        }
    }
}
