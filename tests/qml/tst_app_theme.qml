import QtQuick
import QtTest
import Toravi

// The theme as screens see it.
TestCase {
    name: "AppThemeInQml"

    function cleanup() {
        AppTheme.changePerpusTheme()
    }

    function test_palettes_data() {
        return [
            { tag: "Light Blue", name: "Light Blue", color: "#3da3dc", shade700: "#0288d1" },
            { tag: "lower case", name: "light blue", color: "#0288d1", shade700: "#0288d1" },
            { tag: "Brown", name: "Brown", color: "#795548", shade700: "#5d4037" }
        ]
    }
    function test_palettes(data) {
        const p = AppTheme.perpusColorOf(data.name)
        verify(Qt.colorEqual(p.color, data.color), "color " + p.color)
        verify(Qt.colorEqual(p.swatch.shade(700), data.shade700), "shade " + p.swatch.shade(700))
    }

    function test_changeRecoloursTheBoundProperties() {
        AppTheme.changePerpusTheme("Yellow")
        compare(AppTheme.colorName, "Yellow")
        verify(Qt.colorEqual(AppTheme.primary, "#ffeb3b"))
        verify(Qt.colorEqual(AppTheme.onPrimary, "black"))
        verify(Qt.colorEqual(AppTheme.appBarForeground, "black"))
        verify(Qt.colorEqual(AppTheme.perpusColor.swatch.main, "#ffeb3b"))
        AppTheme.changePerpusTheme()
        compare(AppTheme.colorName, "Light Blue")
        verify(Qt.colorEqual(AppTheme.onPrimary, "white"))
    }

    function test_fixedValues() {
        compare(AppTheme.appBarHeight, 50)
        verify(Qt.colorEqual(AppTheme.background, "#fafafa"))
        compare(AppTheme.appBarTitleFont.pixelSize, 18)
        compare(AppTheme.appBarTitleFont.weight, Font.Bold)
        compare(AppTextStyle.ts12CBold.family, "Roboto Condensed")
    }
}
