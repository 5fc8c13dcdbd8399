import QtQuick
import QtQuick.Layouts
import Toravi

// The welcome band on top of library sign-in, rounded at its bottom corners.
Item {
    id: root

    property color color: AppTheme.brandBlue

    implicitHeight: column.implicitHeight

    Rectangle {
        objectName: "authLibraryHeader"
        anchors.fill: parent
        radius: 24
        color: root.color
        // Square top corners: only the bottom ones are rounded.
        Rectangle {
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4

        Item { Layout.preferredHeight: 32 }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: "Selamat Datang"
            font: AppTextStyle.ts24Bold
            color: AppTheme.white
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: "VELANTO Digital Library"
            font: AppTextStyle.ts16Bold
            color: AppTheme.white
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Image {
            objectName: "officeIllustration"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            Layout.preferredWidth: 200
            Layout.preferredHeight: 150
            source: "image://vector/assets/illustrations/office.svg"
            sourceSize.width: 400
            sourceSize.height: 300
            fillMode: Image.PreserveAspectFit
        }
        Item { Layout.preferredHeight: 24 }
    }
}
