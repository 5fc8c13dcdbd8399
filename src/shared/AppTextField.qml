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
    property Item suffixIcon: null
    property bool autofocus: false
    property int maxLines: 1
    property int inputMethodHints: Qt.ImhNone
    // Colour behind the floating label where it cuts the outline.
    property color surfaceColor: AppTheme.background

    readonly property bool multiLine: maxLines > 1
    readonly property bool editing: multiLine ? area.activeFocus : singleLine.activeFocus
    readonly property bool floated: editing || text.length > 0
    readonly property Item editor: multiLine ? area : singleLine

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
        root.editor.forceActiveFocus()
    }

    // Takes the keyboard focus away from the field (and the whole form).
    function clearFocus() {
        root.editor.focus = false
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

        // Both editors are there; the one of the field's kind shows and takes the keys.
        TextField {
            id: singleLine
            objectName: root.multiLine ? "" : "textFieldInput"
            visible: !root.multiLine
            focus: !root.multiLine
            anchors.left: parent.left
            anchors.right: suffix.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: root.type === TextFieldType.Rounded ? 12 : 4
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
            Accessible.name: root.label
            // Qt Quick withholds the name of a password field; assistive tools read this one.
            readonly property string accessibleLabel: root.label
            passwordCharacter: "•"
            inputMethodHints: root.obscureText
                              ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                 | Qt.ImhNoAutoUppercase | Qt.ImhHiddenText)
                              : root.inputMethodHints
            onTextChanged: if (root.text !== text) root.text = text
            onTextEdited: root.changed(text)
            onAccepted: root.submitted(text)
        }

        ScrollView {
            objectName: root.multiLine ? "textFieldScroll" : ""
            visible: root.multiLine
            anchors.left: parent.left
            anchors.right: suffix.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: root.type === TextFieldType.Rounded ? 12 : 4
            topPadding: 14
            bottomPadding: 14
            TextArea {
                id: area
                objectName: root.multiLine ? "textFieldInput" : ""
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
                Accessible.name: root.label
                inputMethodHints: root.inputMethodHints | Qt.ImhMultiLine
                focus: root.multiLine
                onTextChanged: {
                    if (root.multiLine && root.text !== text) {
                        root.text = text
                        root.changed(text)
                    }
                }
            }
        }

        // Holds the icon the field is given.
        Item {
            id: suffix
            objectName: "textFieldSuffix"
            readonly property Item icon: root.suffixIcon
            anchors.right: parent.right
            anchors.rightMargin: root.type === TextFieldType.Rounded ? 6 : 0
            anchors.verticalCenter: parent.verticalCenter
            width: icon ? Math.max(50, icon.implicitWidth) : 0
            height: icon ? Math.min(box.height, Math.max(icon.implicitHeight, 40)) : 0
            function adopt() {
                if (!icon)
                    return
                icon.parent = suffix
                icon.anchors.fill = suffix
            }
            onIconChanged: adopt()
            Component.onCompleted: adopt()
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
            textFormat: Text.PlainText
            text: root.errorText
            font: AppTextStyle.ts12Reg
            color: AppTheme.error
            wrapMode: Text.Wrap
        }
    }

    // Focus given to the field (Tab, or a form's forceActiveFocus) goes on to the editor, also
    // after clearFocus() let go of it.
    onActiveFocusChanged: if (activeFocus && !editing) forceEditorFocus()

    Component.onCompleted: if (autofocus) forceEditorFocus()
}
