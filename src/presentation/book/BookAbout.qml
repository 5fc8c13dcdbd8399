pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Toravi

// "Tentang Buku": six facts in three rows of two.
ColumnLayout {
    id: root

    required property BookController controller

    spacing: 12

    ReadableText {
        Accessible.role: Accessible.Heading
        text: "Tentang Buku"
        font: AppTextStyle.ts14Bold
        color: AppTheme.textStrong
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 16
        rowSpacing: 12

        Repeater {
            model: root.controller ? root.controller.factList : null
            ColumnLayout {
                id: cell
                required property int index
                required property string label
                required property string value
                objectName: "bookFact" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                // One fact, heard as "Penerbit: ..." rather than as two loose words.
                Accessible.role: Accessible.StaticText
                Accessible.name: cell.label + ": " + cell.value
                Text {
                    Layout.fillWidth: true
                    text: cell.label
                    font: AppTextStyle.ts12Reg
                    color: AppTheme.greyText
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "bookFactValue"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: cell.value
                    font: AppTextStyle.ts12Bold
                    color: AppTheme.textStrong
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
