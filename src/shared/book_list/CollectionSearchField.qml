import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The rounded search field of the collection and of the offline library, focused when it
// shows. Its close button clears what was typed (or, for the offline library, closes the field
// when there is nothing to clear).
AppTextField {
    id: field
    objectName: "collectionSearchField"

    // Pressed the close button.
    signal closeClicked()

    type: TextFieldType.Rounded
    label: "Pencarian..."
    autofocus: true
    onTappedOutside: clearFocus()
    Component.onCompleted: forceEditorFocus()

    suffixIcon: ToolButton {
        objectName: "searchCloseButton"
        Accessible.onPressAction: if (enabled) clicked()
        width: 44
        height: 44
        Accessible.name: "Tutup pencarian"
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/close.svg"
                sourceSize.width: 20
                sourceSize.height: 20
                color: AppTheme.greyIcon
            }
        }
        onClicked: field.closeClicked()
    }
}
