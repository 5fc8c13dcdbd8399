import QtQuick
import QtQuick.Layouts
import Toravi

// The ways to read: the book itself when the member holds it; otherwise the read options and
// a sample.
ColumnLayout {
    id: root

    required property BookController controller
    readonly property bool held: controller !== null && controller.isInCollection

    spacing: 12

    AppButton {
        objectName: "bacaBukuButton"
        type: ButtonType.Elevated
        text: "Baca Buku"
        onClicked: root.held ? root.controller.readBook() : root.controller.showOptions()
    }
    AppButton {
        objectName: "sampelBukuButton"
        visible: !root.held
        type: ButtonType.Outlined
        text: "Sampel Buku"
        onClicked: root.controller.readSample()
    }
}
