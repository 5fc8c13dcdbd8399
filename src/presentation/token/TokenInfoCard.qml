import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// One place that sells vouchers: its logo, its name and an arrow; a tap opens its link.
Rectangle {
    id: root

    property string name
    property url logoUrl

    signal clicked()

    implicitHeight: 64
    radius: 12
    color: AppTheme.white
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? AppTheme.primary : AppTheme.divider
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: name
    Accessible.onPressAction: root.clicked()

    Keys.onReturnPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 8
            color: AppTheme.coverPlaceholder
            clip: true
            AssetImage {
                anchors.fill: parent
                address: root.logoUrl
                sourceSize.width: 80
                sourceSize.height: 80
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
        Text {
            objectName: "tokenInfoName"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.name
            font: AppTextStyle.ts14Bold
            color: AppTheme.textStrong
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
        }
        IconImage {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: "qrc:/assets/icons/ui/chevron-right.svg"
            sourceSize.width: 24
            sourceSize.height: 24
            color: AppTheme.primary
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
