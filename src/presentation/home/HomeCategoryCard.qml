import QtQuick
import QtQuick.Controls.impl
import Toravi

// A category cell: the icon on its tinted shape, the name below.
Item {
    id: root

    property string label
    property url icon
    // The "Semua" cell, on a shape in the full library colour.
    property bool highlighted: false
    property real shapeSize: 52

    signal clicked()

    implicitHeight: column.implicitHeight + 8
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: parent.width - 8
        spacing: 6

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.shapeSize
            height: root.shapeSize

            IconImage {
                anchors.fill: parent
                source: "image://vector/assets/icons/category-bg.svg"
                sourceSize.width: root.shapeSize
                sourceSize.height: root.shapeSize
                color: root.highlighted ? AppTheme.primary : AppTheme.primaryContainer
                opacity: root.highlighted ? 1 : 0.25
            }
            // A service icon is read from the cache's local copy, like covers and banners.
            CoverSource {
                id: iconSource
                address: root.icon
            }
            IconImage {
                objectName: "categoryIcon"
                anchors.centerIn: parent
                width: root.shapeSize * 0.5
                height: root.shapeSize * 0.5
                source: iconSource.url
                sourceSize.width: width
                sourceSize.height: height
                color: root.highlighted ? AppTheme.calculateLuminanceOf(AppTheme.primary)
                                        : AppTheme.primary
            }
        }
        Text {
            objectName: "categoryLabel"
            width: parent.width
            textFormat: Text.PlainText
            text: root.label
            font: AppTextStyle.ts12Reg
            color: AppTheme.greyText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: root.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
