import QtQuick
import QtTest
import Toravi

// The library sign-in screen against a stand-in controller: what the form shows for each state
// of the controller, and which operation each key and press reaches.
Item {
    id: host
    width: 400
    height: 800

    Component {
        id: fakeController
        QtObject {
            property string kode: ""
            property int buttonState: ButtonState.Disable
            property bool isError: false
            property string errorMessage: ""
            property int submits: 0
            property int registerInfos: 0
            property var edits: []
            function onKodeChanged(text) {
                edits.push(text)
                kode = text
            }
            function onSubmit() { submits++ }
            function showRegisterInfo() { registerInfos++ }
        }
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

        function makePage(state) {
            const c = createTemporaryObject(fakeController, host, state || {})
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
            const s = makePage({ buttonState: data.state })
            compare(s.field.enabled, data.fieldEnabled)
            compare(s.lanjut.reacting, data.lanjutReacts)
            compare(s.lanjut.buttonState, data.state)
            // "Daftar Akun" is always there to press.
            verify(s.daftar.reacting)
            compare(findChild(s.lanjut, "appButtonSpinner").visible, data.state === ButtonState.Loading)
        }

        function test_errorShowsUnderTheField() {
            const s = makePage({ isError: true, errorMessage: "Perpustakaan dengan kode tersebut tidak ditemukan" })
            const line = findChild(s.field, "textFieldError")
            verify(line.visible)
            compare(line.text, "Perpustakaan dengan kode tersebut tidak ditemukan")
            // The error line pushes "Lanjut" down instead of lying over it.
            tryVerify(() => s.lanjut.mapToItem(s.page, 0, 0).y
                            >= line.mapToItem(s.page, 0, line.height).y)
            verify(line.height > 0)
            s.c.isError = false
            tryCompare(line, "visible", false)
        }

        function test_storedCodeAppearsInTheField() {
            const s = makePage({})
            s.c.kode = "TORAVI01"
            compare(s.field.text, "TORAVI01")
            compare(findChild(s.field, "textFieldInput").text, "TORAVI01")
            compare(s.c.edits.length, 0)
        }

        function test_typingReachesTheController() {
            const s = makePage({})
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_T)
            keyClick(Qt.Key_O)
            compare(s.c.edits, ["t", "to"])
            compare(s.field.text, "to")
        }

        // Enter looks the library up even while "Lanjut" is disabled (an empty field too).
        function test_enterSubmitsWhateverTheButtonState() {
            const s = makePage({ buttonState: ButtonState.Disable })
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_Return)
            compare(s.c.submits, 1)
        }

        function test_buttonsReachTheController() {
            const s = makePage({ buttonState: ButtonState.Enable, kode: "TORAVI01" })
            mouseClick(s.lanjut)
            compare(s.c.submits, 1)
            mouseClick(s.daftar)
            compare(s.c.registerInfos, 1)
            s.c.buttonState = ButtonState.Disable
            mouseClick(s.lanjut)
            compare(s.c.submits, 1)
        }

        function test_tabMovesFromTheFieldToTheButtons() {
            const s = makePage({ buttonState: ButtonState.Enable, kode: "TORAVI01" })
            s.field.forceEditorFocus()
            tryVerify(() => s.field.editing)
            keyClick(Qt.Key_Tab)
            tryVerify(() => s.lanjut.activeFocus)
            keyClick(Qt.Key_Tab)
            tryVerify(() => s.daftar.activeFocus)
        }

        function test_contentKeepsToTheResponsiveWidth_data() {
            return [ { tag: "mobile", width: 400, max: 400 },
                     { tag: "tablet", width: 800, max: 800 },
                     { tag: "desktop", width: 1280, max: 1200 } ]
        }
        function test_contentKeepsToTheResponsiveWidth(data) {
            host.width = data.width
            const s = makePage({})
            const header = findChild(s.page, "authLibraryHeader")
            compare(header.width, data.max)
            const form = findChild(s.page, "authLibraryForm")
            verify(form.width <= data.max - 2 * ResponsiveHelper.getHorizontalPadding(data.width))
            host.width = 400
        }
    }
}
