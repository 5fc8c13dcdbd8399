import QtQuick
import QtQuick.Layouts
import Toravi

// One account setting: its icon, its title in bold, an optional note and an arrow at the end.
Item {
    id: root

    property string iconName
    property string title
    property string trailing

    signal clicked()

    implicitHeight: 52
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: AppTheme.primary
        opacity: mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: root.activeFocus
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        Image {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            sourceSize.width: 24
            sourceSize.height: 24
            source: HomeIcons.icon(root.iconName, AppTheme.inkDark)
        }
        Text {
            Layout.fillWidth: true
            text: root.title
            font: AppTextStyle.ts14Bold
            color: AppTheme.inkDark
            elide: Text.ElideRight
        }
        Text {
            objectName: "settingTrailing"
            visible: root.trailing.length > 0
            text: root.trailing
            font: AppTextStyle.ts12Reg
            color: AppTheme.greyText
        }
        Image {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            sourceSize.width: 18
            sourceSize.height: 18
            source: HomeIcons.icon("chevron-right", AppTheme.greyText)
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
