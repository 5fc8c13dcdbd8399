import QtQuick
import QtTest
import Toravi

Item {
    id: host
    width: 400
    height: 300

    Component {
        id: fieldComponent
        AppTextField {
            width: 320
            label: "Password"
        }
    }

    Component {
        id: narrowIcon
        Rectangle {
            implicitWidth: 20
            implicitHeight: 20
            color: "grey"
        }
    }

    SignalSpy { id: changedSpy; signalName: "changed" }
    SignalSpy { id: submittedSpy; signalName: "submitted" }
    SignalSpy { id: outsideSpy; signalName: "tappedOutside" }

    TestCase {
        name: "AppTextField"
        when: windowShown

        function makeField(props) {
            const f = createTemporaryObject(fieldComponent, host, props)
            verify(f)
            changedSpy.clear()
            submittedSpy.clear()
            changedSpy.target = f
            submittedSpy.target = f
            outsideSpy.clear()
            outsideSpy.target = f
            return f
        }

        function test_errorDisplay_data() {
            return [
                { tag: "no error", isError: false, errorText: "Salah", red: false, line: false },
                { tag: "error with text", isError: true, errorText: "Password salah", red: true, line: true },
                { tag: "error without text", isError: true, errorText: "", red: true, line: false },
                { tag: "text but no error", isError: false, errorText: "", red: false, line: false }
            ]
        }
        function test_errorDisplay(data) {
            const f = makeField({ isError: data.isError, errorText: data.errorText })
            const outline = findChild(f, "textFieldOutline")
            const line = findChild(f, "textFieldError")
            compare(Qt.colorEqual(outline.border.color, AppTheme.error), data.red)
            compare(line.visible, data.line)
            if (data.line) {
                verify(line.height > 0)
                compare(line.text, data.errorText)
                verify(f.implicitHeight > outline.height)
            } else {
                compare(line.height, 0)
                compare(f.implicitHeight, outline.height)
            }
        }

        function test_errorClearsWhenTheFormSaysSo() {
            const f = makeField({ isError: true, errorText: "Kesalahan koneksi" })
            f.isError = false
            tryCompare(findChild(f, "textFieldError"), "height", 0)
            verify(!Qt.colorEqual(findChild(f, "textFieldOutline").border.color, AppTheme.error))
        }

        function test_obscuredText() {
            const f = makeField({ obscureText: true, text: "rahasia" })
            const input = findChild(f, "textFieldInput")
            compare(input.echoMode, TextInput.Password)
            compare(input.displayText, "•••••••")
            compare(f.text, "rahasia")
            f.obscureText = false
            compare(input.displayText, "rahasia")
        }

        function test_typingAndDone() {
            const f = makeField({})
            f.forceEditorFocus()
            tryVerify(() => f.editing)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(f.text, "ab")
            compare(changedSpy.count, 2)
            compare(changedSpy.signalArguments[1][0], "ab")
            keyClick(Qt.Key_Return)
            compare(submittedSpy.count, 1)
            compare(submittedSpy.signalArguments[0][0], "ab")
            // A text set by the form is no user change.
            f.text = "xyz"
            compare(findChild(f, "textFieldInput").text, "xyz")
            compare(changedSpy.count, 2)
        }

        function test_multiLineEnterIsANewLine() {
            const f = makeField({ maxLines: 3 })
            f.forceEditorFocus()
            tryVerify(() => f.editing)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_B)
            compare(f.text, "a\nb")
            compare(submittedSpy.count, 0)
            compare(changedSpy.count, 3)
        }

        function test_disabledFieldTakesNoInput() {
            const f = makeField({ enabled: false, text: "tetap" })
            f.forceEditorFocus()
            keyClick(Qt.Key_A)
            compare(f.text, "tetap")
            compare(changedSpy.count, 0)
        }

        function test_autofocus() {
            const f = makeField({ autofocus: true })
            tryVerify(() => f.editing)
        }

        function test_suffixIsAtLeast50Wide() {
            const icon = createTemporaryObject(narrowIcon, host)
            const f = makeField({ suffixIcon: icon })
            const suffix = findChild(f, "textFieldSuffix")
            tryCompare(icon, "parent", suffix)
            compare(suffix.width, 50)
            compare(icon.width, 50)
            const plain = makeField({})
            compare(findChild(plain, "textFieldSuffix").width, 0)
        }

        // Forms take the focus away on a tap outside; presses inside, or while nobody edits
        // the field, are not reported.
        function test_tapOutside() {
            const f = makeField({ y: 10 })
            mouseClick(host, 200, 250)
            compare(outsideSpy.count, 0)
            f.forceEditorFocus()
            tryVerify(() => f.editing)
            mouseClick(f, 30, 20)
            compare(outsideSpy.count, 0)
            mouseClick(host, 200, 250)
            compare(outsideSpy.count, 1)
            f.clearFocus()
            tryVerify(() => !f.editing)
            mouseClick(host, 200, 250)
            compare(outsideSpy.count, 1)
            f.forceActiveFocus()
            tryVerify(() => f.editing)
        }

        function test_shapes() {
            const normal = makeField({ type: TextFieldType.Normal })
            const rounded = makeField({ type: TextFieldType.Rounded })
            const n = findChild(normal, "textFieldOutline")
            const r = findChild(rounded, "textFieldOutline")
            verify(n.radius > 0 && n.radius < n.height / 4)
            compare(r.radius, r.height / 2)
        }
    }
}
