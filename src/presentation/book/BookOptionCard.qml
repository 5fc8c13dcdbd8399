import QtQuick
import QtQuick.Layouts
import Toravi

// One way to read a book, as a pill with a radio mark: the label, a second text in brackets
// and, for borrowing, the copies ready. Half transparent when it cannot be chosen.
Rectangle {
    id: root

    property string label
    property string secondText
    property string rightText
    property bool optionEnabled: true
    property bool selected: false

    signal chosen()

    readonly property real fade: optionEnabled ? 1 : 0.5

    implicitHeight: 52
    radius: height / 2
    color: AppTheme.white
    border.width: activeFocus ? 2 : 1
    border.color: AppTheme.primary
    opacity: fade
    activeFocusOnTab: optionEnabled
    Accessible.role: Accessible.RadioButton
    Accessible.name: label + " " + secondText
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (optionEnabled) root.chosen()
    Accessible.onToggleAction: if (optionEnabled && !selected) root.chosen()

    Keys.onReturnPressed: if (optionEnabled) root.chosen()
    Keys.onSpacePressed: if (optionEnabled) root.chosen()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 10

        // The radio mark.
        Rectangle {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: root.selected ? AppTheme.primary : AppTheme.greyIcon
            Rectangle {
                objectName: "optionMark"
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: root.selected ? AppTheme.primary : AppTheme.greyLight
            }
        }
        Text {
            objectName: "optionLabel"
            textFormat: Text.PlainText
            text: root.label + " "
            font: AppTextStyle.ts14Bold
            color: AppTheme.textStrong
        }
        Text {
            objectName: "optionSecond"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.secondText
            font: AppTextStyle.ts12Reg
            color: AppTheme.textStrong
            elide: Text.ElideRight
        }
        Text {
            objectName: "optionRight"
            visible: root.rightText.length > 0
            textFormat: Text.PlainText
            text: root.rightText
            font: AppTextStyle.ts10Reg
            color: AppTheme.greyText
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.optionEnabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
