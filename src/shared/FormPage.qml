import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The scaffold of every form screen. From top to bottom: an app bar when the page has a title;
// then, scrolling and centred in the window's content width, a band across that width (a
// welcome, the chosen library), the form in the readable width, and a footer at the bottom of a
// tall window. When the form opens, its first empty field takes the focus.
Page {
    id: page

    // The page's title is the app bar's; a page without one has no app bar.
    // The app bar's arrow goes one route back, unless the page may not be left just now.
    property bool backEnabled: true
    property string backObjectName: "appBarBackButton"
    // Across the content width, above the form.
    property Item banner: null
    // Under the form, pushed to the bottom of a tall window.
    property Item pageFooter: null
    // The form takes the free height (so that a button can sit at its foot).
    property bool fillHeight: false
    // The whole content sits in the middle of a tall window.
    property bool centred: false
    property real formSpacing: 16
    property real formTopMargin: 24
    property real formBottomMargin: 24
    property string formObjectName: "formColumn"
    default property alias form: formColumn.data

    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    // The window's content width: the band spans it.
    readonly property real boxWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    // A form reads best at a moderate width, also on a wide desktop window.
    readonly property real formWidth: Math.max(0, Math.min(ResponsiveHelper.readableWidth,
                                                           boxWidth - 2 * pad))
    readonly property Item formItem: formColumn
    // The form has been shown and has given the focus once.
    property bool opened: false

    background: Rectangle { color: AppTheme.background }

    header: AppBar {
        visible: page.title.length > 0
        title: page.title
        backEnabled: page.backEnabled
        backObjectName: page.backObjectName
        onBackClicked: Navigator.back()
    }

    Flickable {
        id: scroller
        objectName: "formScroller"
        anchors.fill: parent
        contentWidth: width
        // At least as high as the window, so that a footer or a foot button sits at the bottom.
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        KeepFocusInView {
            flickable: scroller
        }

        ColumnLayout {
            id: column
            width: page.boxWidth
            height: scroller.contentHeight
            x: (scroller.width - width) / 2
            spacing: 0

            Item {
                visible: page.centred
                Layout.fillHeight: true
            }

            PieceHolder {
                objectName: "formBanner"
                Layout.fillWidth: true
                piece: page.banner
            }

            ColumnLayout {
                id: formColumn
                objectName: page.formObjectName
                Layout.preferredWidth: page.formWidth
                Layout.maximumWidth: page.formWidth
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: page.formTopMargin
                Layout.bottomMargin: page.formBottomMargin
                // Without it a nested layout would share the spare height out between its rows.
                Layout.fillHeight: page.fillHeight
                spacing: page.formSpacing
            }

            Item {
                visible: !page.fillHeight
                Layout.fillHeight: true
                Layout.minimumHeight: page.pageFooter ? 32 : 0
            }

            PieceHolder {
                objectName: "formFooter"
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                piece: page.pageFooter
            }
        }
    }

    function isTextField(item) {
        return typeof item.forceEditorFocus === "function" && typeof item.text === "string"
    }
    // Fields of the form in reading order, those that can take the focus.
    function fieldsIn(item, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible || !child.enabled)
                continue
            if (isTextField(child))
                found.push(child)
            else
                fieldsIn(child, found)
        }
        return found
    }
    // Gives the focus to the first empty field, or to the first field when all are filled in
    // (Enter then sends what is there). Returns the field.
    function focusFirstEmptyField() {
        const fields = fieldsIn(formColumn, [])
        if (fields.length === 0)
            return null
        const empty = fields.find(f => f.text.length === 0)
        const field = empty !== undefined ? empty : fields[0]
        field.forceEditorFocus()
        return field
    }

    function holdsTheFocus() {
        for (let it = page.Window.activeFocusItem; it; it = it.parent)
            if (it === formColumn)
                return true
        return false
    }
    // For a form that opens in place of another (the fields it replaces are gone).
    function focusFirstEmptyFieldSoon() {
        focusTimer.evenIfFocused = true
        focusTimer.restart()
    }

    // Once the form's fields are built and their texts filled in; unless the member has gone
    // into the form already. A timer of the page's own goes with it, should the page be gone
    // before it fires.
    Timer {
        id: focusTimer
        property bool evenIfFocused: false
        interval: 0
        running: true
        onTriggered: {
            if (evenIfFocused || !page.holdsTheFocus())
                page.focusFirstEmptyField()
            evenIfFocused = false
            page.opened = true
        }
    }
}
