import QtQuick
import QtTest
import Toravi

Item {
    id: host
    width: 400
    height: 300

    Component {
        id: buttonComponent
        AppButton {
            width: 300
            text: "Masuk"
        }
    }

    SignalSpy {
        id: clickSpy
        signalName: "clicked"
    }

    TestCase {
        name: "AppButton"
        when: windowShown

        function makeButton(props) {
            const b = createTemporaryObject(buttonComponent, host, props)
            verify(b)
            clickSpy.clear()
            clickSpy.target = b
            return b
        }

        function withAlpha(c, a) {
            return Qt.rgba(c.r, c.g, c.b, a)
        }

        // Channels within rounding of an 8-bit colour.
        function sameColor(a, b) {
            const x = Qt.color(a), y = Qt.color(b)
            return Math.abs(x.r - y.r) < 0.01 && Math.abs(x.g - y.g) < 0.01
                    && Math.abs(x.b - y.b) < 0.01 && Math.abs(x.a - y.a) < 0.01
        }

        function cleanup() {
            AppTheme.changePerpusTheme()
        }

        function test_presses_data() {
            return [
                { tag: "enable", state: ButtonState.Enable, clicks: 1 },
                { tag: "disable", state: ButtonState.Disable, clicks: 0 },
                { tag: "loading", state: ButtonState.Loading, clicks: 0 }
            ]
        }
        function test_presses(data) {
            for (const type of [ButtonType.Elevated, ButtonType.Outlined, ButtonType.Text]) {
                const b = makeButton({ buttonState: data.state, type: type })
                mouseClick(b)
                b.forceActiveFocus()
                keyClick(Qt.Key_Space)
                keyClick(Qt.Key_Return)
                compare(clickSpy.count, data.clicks * 3, "type " + type)
            }
        }

        function test_loadingShowsOnlyTheSpinner_data() {
            return [
                { tag: "enable", state: ButtonState.Enable, spinner: false },
                { tag: "disable", state: ButtonState.Disable, spinner: false },
                { tag: "loading", state: ButtonState.Loading, spinner: true }
            ]
        }
        function test_loadingShowsOnlyTheSpinner(data) {
            const b = makeButton({ buttonState: data.state })
            const spinner = findChild(b, "appButtonSpinner")
            const content = findChild(b, "appButtonContent")
            verify(spinner && content)
            compare(spinner.visible, data.spinner)
            compare(content.visible, !data.spinner)
            if (data.spinner)
                compare(spinner.opacity, 0.5)
        }

        // A form turns its button on once the input is complete; presses count from then on.
        function test_becomesPressableWhenEnabled() {
            const b = makeButton({ buttonState: ButtonState.Loading })
            mouseClick(b)
            compare(clickSpy.count, 0)
            b.buttonState = ButtonState.Enable
            tryCompare(findChild(b, "appButtonSpinner"), "visible", false)
            mouseClick(b)
            compare(clickSpy.count, 1)
        }

        function test_colours_data() {
            return [
                { tag: "elevated enable", type: ButtonType.Elevated, state: ButtonState.Enable,
                  fill: "primary", content: "white", outline: 0 },
                { tag: "elevated disable", type: ButtonType.Elevated, state: ButtonState.Disable,
                  fill: "primary/2", content: "white/2", outline: 0 },
                { tag: "outlined enable", type: ButtonType.Outlined, state: ButtonState.Enable,
                  fill: "transparent", content: "primary", outline: 1 },
                { tag: "outlined loading", type: ButtonType.Outlined, state: ButtonState.Loading,
                  fill: "transparent", content: "primary/2", outline: 0.5 },
                { tag: "text disable", type: ButtonType.Text, state: ButtonState.Disable,
                  fill: "transparent", content: "primary/2", outline: 0 }
            ]
        }
        function test_colours(data) {
            const b = makeButton({ type: data.type, buttonState: data.state })
            const p = AppTheme.primary
            const named = {
                "primary": p, "primary/2": withAlpha(p, 0.5), "white": Qt.rgba(1, 1, 1, 1),
                "white/2": Qt.rgba(1, 1, 1, 0.5), "transparent": Qt.rgba(0, 0, 0, 0)
            }
            const bg = findChild(b, "appButtonBackground")
            verify(sameColor(bg.color, named[data.fill]), "fill " + bg.color)
            const label = findChild(b, "appButtonLabel")
            verify(sameColor(label.color, named[data.content]), "content " + label.color)
            compare(bg.border.width > 0, data.outline > 0)
            if (data.outline > 0)
                fuzzyCompare(bg.border.color.a, data.outline, 0.01)
        }

        function test_givenColoursWin() {
            const b = makeButton({ backgroundColor: "#00E676", foregroundColor: "black" })
            verify(sameColor(findChild(b, "appButtonBackground").color, "#00E676"))
            verify(sameColor(findChild(b, "appButtonLabel").color, "black"))
            const o = makeButton({ type: ButtonType.Outlined, borderColor: "red", foregroundColor: "red" })
            verify(sameColor(findChild(o, "appButtonBackground").border.color, "red"))
            verify(sameColor(findChild(o, "appButtonLabel").color, "red"))
        }

        // A change of library recolours a button that is already shown.
        function test_followsTheLibraryColour() {
            const b = makeButton({})
            const bg = findChild(b, "appButtonBackground")
            verify(sameColor(bg.color, "#3DA3DC"))
            AppTheme.changePerpusTheme("Red")
            tryVerify(() => sameColor(bg.color, "#F44336"))
            AppTheme.changePerpusTheme("VADE")
            tryVerify(() => sameColor(bg.color, "#015931"))
        }

        // On a light library colour the label turns black, also while the button waits.
        function test_labelReadsOnALightLibraryColour() {
            const b = makeButton({})
            const label = findChild(b, "appButtonLabel")
            AppTheme.changePerpusTheme("Yellow")
            tryVerify(() => sameColor(findChild(b, "appButtonBackground").color, "#FFEB3B"))
            verify(sameColor(label.color, "black"), "content " + label.color)
            b.buttonState = ButtonState.Disable
            verify(sameColor(label.color, Qt.rgba(0, 0, 0, 0.5)), "content " + label.color)
            AppTheme.changePerpusTheme()
            tryVerify(() => sameColor(label.color, Qt.rgba(1, 1, 1, 0.5)))
        }

        function test_fixedHeight() {
            const a = makeButton({ text: "Pendek" })
            const c = makeButton({ text: "Teks yang jauh lebih panjang dari lebarnya sendiri sekali" })
            compare(a.implicitHeight, 48)
            compare(c.implicitHeight, 48)
        }
    }
}
