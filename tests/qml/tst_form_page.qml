import QtQuick
import QtQuick.Layouts
import QtTest
import Toravi
import ToraviTest

// The scaffold the form screens share: the readable width, the app bar, and the first empty
// field taking the focus when a form opens.
Item {
    id: host
    width: 1280
    height: 800

    Component {
        id: twoFields
        FormPage {
            anchors.fill: parent
            title: "Formulir"
            property alias first: first
            property alias second: second
            AppTextField { id: first; objectName: "first"; label: "Satu" }
            AppTextField { id: second; objectName: "second"; label: "Dua" }
        }
    }
    Component { id: userController; AuthUserController {} }
    Component { id: passwordController; ChangePasswordControllerUnderTest {} }
    Component { id: userPage; AuthUserPage { anchors.fill: parent } }
    Component { id: registerPage; AuthRegisterPage { anchors.fill: parent } }
    Component { id: passwordPage; ChangePasswordPage { anchors.fill: parent } }

    TestCase {
        name: "FormPage"
        when: windowShown

        function editorOf(page, name) {
            return findChild(findChild(page, name), "textFieldInput")
        }

        function test_firstEmptyFieldTakesTheFocus_data() {
            return [
                { tag: "both empty", first: "", second: "", focused: "first" },
                { tag: "first filled in", first: "siswa", second: "", focused: "second" },
                // Enter then sends what is there.
                { tag: "all filled in", first: "siswa", second: "rahasia", focused: "first" }
            ]
        }
        function test_firstEmptyFieldTakesTheFocus(data) {
            const page = createTemporaryObject(twoFields, host)
            page.first.text = data.first
            page.second.text = data.second
            tryVerify(() => editorOf(page, data.focused).activeFocus)
        }

        function test_signInFocusesThePasswordWhenTheNameIsKnown_data() {
            return [ { tag: "new device", username: "", focused: "usernameField" },
                     { tag: "name stored", username: "andi", focused: "passwordField" } ]
        }
        function test_signInFocusesThePasswordWhenTheNameIsKnown(data) {
            const c = createTemporaryObject(userController, host, { username: data.username })
            const page = createTemporaryObject(userPage, host, { controller: c })
            tryVerify(() => editorOf(page, data.focused).activeFocus)
            // The reset form opening takes the focus to its e-mail field.
            c.isForgot = true
            tryVerify(() => editorOf(page, "emailField") && editorOf(page, "emailField").activeFocus)
        }

        function test_registrationOpensOnTheUserName() {
            const c = createTemporaryObject(userController, host)
            const page = createTemporaryObject(registerPage, host, { controller: c })
            tryVerify(() => editorOf(page, "regUsernameField").activeFocus)
            compare(findChild(page, "appBarTitle").text, "Daftar Akun")
        }

        function test_formsKeepToTheReadableWidth_data() {
            return [ { tag: "mobile", width: 400, form: 400 - 2 * 16 },
                     { tag: "tablet", width: 800, form: 560 },
                     { tag: "desktop", width: 1280, form: 560 } ]
        }
        function test_formsKeepToTheReadableWidth(data) {
            host.width = data.width
            const c = createTemporaryObject(userController, host)
            for (const page of [createTemporaryObject(registerPage, host, { controller: c }),
                                createTemporaryObject(userPage, host, { controller: c })]) {
                const form = findChild(page, "formColumn")
                compare(form.width, data.form)
                compare(form.mapToItem(page, 0, 0).x, (data.width - data.form) / 2)
            }
            host.width = 1280
        }

        // The new session's token is stored as the answer comes back: the screen waits for it.
        function test_changePasswordCannotBeLeftWhileKirimIsLoading() {
            const c = createTemporaryObject(passwordController, host)
            const page = createTemporaryObject(passwordPage, host, { controller: c })
            const back = findChild(page, "changePasswordBackButton")
            verify(back.enabled)
            c.force(ButtonState.Loading)
            verify(!back.enabled)
            verify(!findChild(page, "oldPassField").enabled)
            c.force(ButtonState.Disable, true, "Password lama salah")
            verify(back.enabled)
            // "Kirim" sits at the foot of the window.
            const kirim = findChild(page, "kirimPasswordButton")
            tryVerify(() => kirim.mapToItem(page, 0, kirim.height).y > page.height - 2 * 24 - 1)
        }
    }
}
