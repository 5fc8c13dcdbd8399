import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The text field of every form: an outlined box (slightly rounded or pill-shaped) with a
// floating label, an optional icon at its end, and an error state. The error line below shows
// only while isError is set and the error text is not empty.
FocusScope {
    id: root

    property int type: TextFieldType.Normal
    property string text
    property string label
    property bool isError: false
    property string errorText
    property bool obscureText: false
    // Icon (or icon button) at the end, at least 50 wide.
    property Component suffixIcon: null
    property bool autofocus: false
    property int maxLines: 1
    property int inputMethodHints: Qt.ImhNone
    // Colour behind the floating label where it cuts the outline.
    property color surfaceColor: AppTheme.background

    readonly property bool multiLine: maxLines > 1
    readonly property bool editing: editorLoader.item ? editorLoader.item.editingFocus : false
    readonly property bool floated: editing || text.length > 0
    readonly property Item editor: editorLoader.item

    // Every change the user makes, with the new text.
    signal changed(string text)
    // The keyboard's done action (Enter) on a one-line field.
    signal submitted(string text)
    // A press anywhere else in the window while the field is being edited.
    signal tappedOutside()

    implicitWidth: 280
    implicitHeight: box.height + errorLine.height
    Layout.fillWidth: true

    function forceEditorFocus() {
        if (editorLoader.item)
            editorLoader.item.takeFocus()
    }

    // Takes the keyboard focus away from the field (and the whole form).
    function clearFocus() {
        if (editorLoader.item)
            editorLoader.item.releaseFocus()
        root.focus = false
    }

    OutsideTapWatcher {
        target: root
        active: root.editing
        onTappedOutside: root.tappedOutside()
    }

    Rectangle {
        id: box
        objectName: "textFieldOutline"
        width: parent.width
        height: root.multiLine
                ? Math.max(52, root.maxLines * editorMetrics.height + 28)
                : 52
        radius: root.type === TextFieldType.Rounded ? height / 2 : 8
        color: "transparent"
        border.width: root.isError || root.editing ? 1.5 : 1
        border.color: root.isError ? AppTheme.error
                                   : root.editing ? AppTheme.primary : AppTheme.fieldOutline
        opacity: root.enabled ? 1 : 0.6

        FontMetrics {
            id: editorMetrics
            font: AppTextStyle.ts14Reg
        }

        Loader {
            id: editorLoader
            anchors.left: parent.left
            anchors.right: suffix.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: root.type === TextFieldType.Rounded ? 12 : 4
            sourceComponent: root.multiLine ? multiLineEditor : singleLineEditor
            focus: true
        }

        Loader {
            id: suffix
            objectName: "textFieldSuffix"
            anchors.right: parent.right
            anchors.rightMargin: root.type === TextFieldType.Rounded ? 6 : 0
            anchors.verticalCenter: parent.verticalCenter
            width: item ? Math.max(50, item.implicitWidth) : 0
            height: item ? Math.min(box.height, Math.max(item.implicitHeight, 40)) : 0
            sourceComponent: root.suffixIcon
        }

        Text {
            id: labelText
            objectName: "textFieldLabel"
            x: (root.type === TextFieldType.Rounded ? 24 : 16) - (root.floated ? 4 : 0)
            y: root.floated ? -height / 2
                            : (root.multiLine ? 14 : (box.height - height) / 2)
            leftPadding: root.floated ? 4 : 0
            rightPadding: root.floated ? 4 : 0
            visible: text.length > 0
            text: root.label
            font: AppTextStyle.ts14Reg
            scale: root.floated ? 0.82 : 1
            transformOrigin: Item.Left
            color: root.isError ? AppTheme.error
                                : root.editing ? AppTheme.primary : AppTheme.greyText
            Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

            Rectangle {
                anchors.fill: parent
                z: -1
                color: root.surfaceColor
                visible: root.floated
            }
        }
    }

    // The holder takes the height of the wrapped text; a height set on the wrapping text itself
    // would make it lay out again and chase its own implicit height (a binding loop that left
    // the line over whatever follows the field).
    Item {
        id: errorLine
        objectName: "textFieldError"
        anchors.top: box.bottom
        width: parent.width
        readonly property bool shown: root.isError && root.errorText.length > 0
        readonly property alias text: errorLabel.text
        visible: shown
        height: shown ? errorLabel.implicitHeight + 4 : 0

        Text {
            id: errorLabel
            width: parent.width
            topPadding: 4
            leftPadding: 16
            text: root.errorText
            font: AppTextStyle.ts12Reg
            color: AppTheme.error
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: singleLineEditor
        TextField {
            objectName: "textFieldInput"
            readonly property bool editingFocus: activeFocus
            function takeFocus() { forceActiveFocus() }
            function releaseFocus() { focus = false }
            text: root.text
            background: null
            font: AppTextStyle.ts14Reg
            color: AppTheme.fieldText
            selectionColor: AppTheme.primaryContainer
            selectedTextColor: AppTheme.onPrimaryContainer
            leftPadding: 12
            rightPadding: 8
            verticalAlignment: TextInput.AlignVCenter
            echoMode: root.obscureText ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: root.obscureText
                              ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                 | Qt.ImhNoAutoUppercase | Qt.ImhHiddenText)
                              : root.inputMethodHints
            focus: true
            onTextChanged: if (root.text !== text) root.text = text
            onTextEdited: root.changed(text)
            onAccepted: root.submitted(text)
        }
    }

    Component {
        id: multiLineEditor
        ScrollView {
            objectName: "textFieldScroll"
            readonly property bool editingFocus: area.activeFocus
            function takeFocus() { area.forceActiveFocus() }
            function releaseFocus() { area.focus = false }
            topPadding: 14
            bottomPadding: 14
            TextArea {
                id: area
                objectName: "textFieldInput"
                text: root.text
                background: null
                font: AppTextStyle.ts14Reg
                color: AppTheme.fieldText
                selectionColor: AppTheme.primaryContainer
                selectedTextColor: AppTheme.onPrimaryContainer
                leftPadding: 12
                rightPadding: 8
                topPadding: 0
                bottomPadding: 0
                wrapMode: TextEdit.Wrap
                inputMethodHints: root.inputMethodHints | Qt.ImhMultiLine
                focus: true
                onTextChanged: {
                    if (root.text !== text) {
                        root.text = text
                        root.changed(text)
                    }
                }
            }
        }
    }

    // Focus given to the field (Tab, or a form's forceActiveFocus) goes on to the editor, also
    // after clearFocus() let go of it.
    onActiveFocusChanged: if (activeFocus && !editing) forceEditorFocus()

    Component.onCompleted: if (autofocus) forceEditorFocus()
}
