import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The search field of the list screens: the rounded field "Pencarian...", with or without the
// close icon. Escape does what the close icon does; Down goes on to the list.
AppTextField {
    id: root
    objectName: "listSearchField"

    property bool closable: true

    // The text changed by a keystroke.
    signal typed(string text)
    // The close icon or Escape: the screen searches for nothing; the field is emptied after.
    signal closeRequested()
    // Down from the field.
    signal leaveDown()

    function clear() {
        root.text = ""
    }

    type: TextFieldType.Rounded
    label: "Pencarian..."
    surfaceColor: AppTheme.white
    onChanged: text => root.typed(text)
    onTappedOutside: root.clearFocus()

    suffixIcon: closable ? closeButton : null

    ToolButton {
        id: closeButton
        objectName: "searchCloseButton"
        Accessible.onPressAction: if (enabled) clicked()
        visible: root.closable
        focusPolicy: Qt.NoFocus
        implicitWidth: 50
        implicitHeight: 40
        Accessible.name: "Hapus pencarian"
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/close.svg"
                sourceSize.width: 20
                sourceSize.height: 20
                color: AppTheme.greyText
            }
        }
        onClicked: root.closeRequested()
    }

    Keys.onEscapePressed: event => {
        root.closeRequested()
        event.accepted = true
    }
    Keys.onDownPressed: root.leaveDown()
}
