import QtQuick
import QtQuick.Controls
import Toravi

// Drop-down of the registration's gender, outlined like the text fields, with its label on the
// outline.
ComboBox {
    id: root
    property var options: []
    property string value
    signal chosen(string value)

    model: options
    // A Binding, not a plain binding: the box's own choice must not cut it off from the value.
    Binding {
        target: root
        property: "currentIndex"
        value: Math.max(0, root.options.indexOf(root.value))
    }
    onActivated: (index) => chosen(options[index])

    implicitHeight: 52
    leftPadding: 16
    rightPadding: 44
    font: AppTextStyle.ts14Reg
    Accessible.name: "Jenis Kelamin"

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: root.activeFocus ? 1.5 : 1
        border.color: root.activeFocus ? AppTheme.primary : AppTheme.fieldOutline
        opacity: root.enabled ? 1 : 0.6

        Text {
            x: 12
            y: -height / 2
            leftPadding: 4
            rightPadding: 4
            text: "Jenis Kelamin"
            font: AppTextStyle.ts14Reg
            scale: 0.82
            transformOrigin: Item.Left
            color: root.activeFocus ? AppTheme.primary : AppTheme.greyText
            Rectangle {
                anchors.fill: parent
                z: -1
                color: AppTheme.background
            }
        }
    }

    contentItem: Text {
        text: root.displayText
        font: root.font
        color: AppTheme.fieldText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Text {
        x: root.width - width - 16
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BE"
        font.pixelSize: AppTextStyle.ts16Reg.pixelSize
        color: AppTheme.greyText
    }

    delegate: ItemDelegate {
        required property string modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        font: AppTextStyle.ts14Reg
        // The pop-up's list follows the box's highlighted entry.
        highlighted: ListView.isCurrentItem
        // A list row offers no "Press" to assistive tools by itself.
        Accessible.onPressAction: clicked()
    }
}
