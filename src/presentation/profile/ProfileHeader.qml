import QtQuick
import QtQuick.Layouts
import Toravi

// "Akun" and the greeting, on a block in the library colour with rounded lower corners.
Rectangle {
    id: root
    objectName: "profileHeader"

    required property ProfileController controller
    property real pad: 16
    readonly property color ink: AppTheme.calculateLuminanceOf(AppTheme.primary)

    implicitHeight: column.implicitHeight + 2 * pad + 8
    color: AppTheme.primary
    radius: 24
    // Only the lower corners are rounded.
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.pad
        anchors.topMargin: root.pad + 8
        spacing: 16

        Text {
            text: "Akun"
            font: AppTextStyle.ts24Bold
            color: root.ink
        }

        RowLayout {
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 50
                Layout.preferredHeight: 50
                radius: 25
                color: AppTheme.white
                Image {
                    objectName: "profileFigure"
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: HomeIcons.icon(root.controller && root.controller.isFemale
                                           ? "person-female" : "person", AppTheme.inkDark)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: "Selamat Datang,"
                    font: AppTextStyle.ts14Reg
                    color: root.ink
                }
                Text {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: root.controller ? root.controller.nama : "-"
                    font: AppTextStyle.ts16Bold
                    color: root.ink
                    elide: Text.ElideRight
                }
            }
        }
    }
}
