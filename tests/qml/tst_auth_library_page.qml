import QtQuick
import QtTest
import Toravi
import ToraviTest

// The library sign-in screen over its real controller: what the form shows for each state of
// the controller, and which operation each key and press reaches.
Item {
    id: host
    width: 400
    height: 800

    Component {
        id: controllerComponent
        AuthLibraryControllerUnderTest {}
    }

    Component {
        id: pageComponent
        AuthLibraryPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AuthLibraryPage"
        when: windowShown

        function makePage(state, isError, error) {
            const c = createTemporaryObject(controllerComponent, host)
            verify(c)
            if (state !== undefined)
                c.force(state, isError || false, error || "")
            const page = createTemporaryObject(pageComponent, host, { controller: c })
            verify(page)
            return { page: page, c: c,
                     field: findChild(page, "kodeField"),
                     lanjut: findChild(page, "lanjutButton"),
                     daftar: findChild(page, "daftarAkunButton") }
        }

        function test_formFollowsTheButtonState_data() {
            return [
                { tag: "disable", state: ButtonState.Disable, fieldEnabled: true, lanjutReacts: false },
                { tag: "enable", state: ButtonState.Enable, fieldEnabled: true, lanjutReacts: true },
                { tag: "loading", state: ButtonState.Loading, fieldEnabled: false, lanjutReacts: false }
            ]
        }
        function test_formFollowsTheButtonState(data) {
            const s = makePage(data.state)
            compare(s.field.enabled, data.fieldEnabled)
            compare(s.lanjut.reacting, data.lanjutReacts)
            compare(s.lanjut.buttonState, data.state)
            // "Daftar Akun" is always there to press.
            verify(s.daftar.reacting)
            compare(findChild(s.lanjut, "appButtonSpinner").visible, data.state === ButtonState.Loading)
        }

        function test_errorShowsUnderTheField() {
            const s = makePage(ButtonState.Disable, true, "Perpustakaan dengan kode tersebut tidak ditemukan")
            const line = findChild(s.field, "textFieldError")
            verify(line.visible)
            compare(line.text, "Perpustakaan dengan kode tersebut tidak ditemukan")
            // The error line pushes "Lanjut" down instead of lying over it.
            tryVerify(() => s.lanjut.mapToItem(s.page, 0, 0).y
                            >= line.mapToItem(s.page, 0, line.height).y)
            verify(line.height > 0)
            // Typing hides it.
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_X)
            tryCompare(line, "visible", false)
        }

        function test_storedCodeAppearsInTheField() {
            const s = makePage()
            s.c.storeKodeAndLoad("TORAVI01")
            compare(s.field.text, "TORAVI01")
            compare(findChild(s.field, "textFieldInput").text, "TORAVI01")
            compare(s.c.status.state, ButtonState.Enable)
            compare(s.c.edits.length, 0)
        }

        function test_typingReachesTheController() {
            const s = makePage()
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_T)
            keyClick(Qt.Key_O)
            compare(s.c.edits, ["t", "to"])
            compare(s.c.kode, "to")
            compare(s.field.text, "to")
            compare(s.lanjut.buttonState, ButtonState.Enable)
        }

        // Enter looks the library up even while "Lanjut" is disabled (an empty field too).
        function test_enterSubmitsWhateverTheButtonState() {
            const s = makePage(ButtonState.Disable)
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_Return)
            compare(s.c.submits, 1)
            // Nothing answers here: the lookup ends as a connection error under the field.
            tryCompare(findChild(s.field, "textFieldError"), "text", "Kesalahan koneksi")
        }

        function test_buttonsReachTheController() {
            const s = makePage(ButtonState.Enable)
            mouseClick(s.lanjut)
            compare(s.c.submits, 1)
            mouseClick(s.daftar)
            compare(s.c.registerInfos, 1)
            compare(s.c.routes, ["/auth-library/register-info"])
            s.c.force(ButtonState.Disable)
            mouseClick(s.lanjut)
            compare(s.c.submits, 1)
        }

        function test_tabMovesFromTheFieldToTheButtons() {
            const s = makePage(ButtonState.Enable)
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_Tab)
            tryVerify(() => s.lanjut.activeFocus)
            keyClick(Qt.Key_Tab)
            tryVerify(() => s.daftar.activeFocus)
        }

        function test_emptyCodeFieldTakesTheFocusWhenThePageOpens() {
            const s = makePage()
            tryVerify(() => s.field.editing)
        }

        // The band spans the content width; the form keeps to the readable width in its middle.
        function test_contentKeepsToTheResponsiveWidth_data() {
            return [ { tag: "mobile", width: 400, band: 400, form: 368 },
                     { tag: "tablet", width: 800, band: 800, form: 560 },
                     { tag: "desktop", width: 1280, band: 1200, form: 560 } ]
        }
        function test_contentKeepsToTheResponsiveWidth(data) {
            host.width = data.width
            const s = makePage()
            const header = findChild(s.page, "authLibraryHeader")
            compare(header.width, data.band)
            compare(header.mapToItem(s.page, 0, 0).x, (data.width - data.band) / 2)
            const form = findChild(s.page, "authLibraryForm")
            compare(form.width, data.form)
            compare(form.mapToItem(s.page, 0, 0).x, (data.width - data.form) / 2)
            compare(s.lanjut.width, data.form)
            host.width = 400
        }
    }
}
