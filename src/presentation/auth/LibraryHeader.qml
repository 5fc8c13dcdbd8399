import QtQuick
import Toravi

// The chosen library across the top: its logo in a white circle and its name, on the library
// colour with rounded lower corners.
Item {
    id: root
    property string libraryName: "-"
    property url logoUrl

    implicitHeight: 200

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: AppTheme.primary
        // Square upper corners: the rounding belongs to the lower edge only.
        Rectangle {
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 16

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100

            Rectangle {
                objectName: "libraryLogoCircle"
                anchors.fill: parent
                radius: 50
                color: AppTheme.white
            }
            AssetImage {
                objectName: "libraryLogo"
                anchors.fill: parent
                address: root.logoUrl
                sourceSize.width: 200
                sourceSize.height: 200
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }
            // Qt Quick has no round clip without extra modules: a ring in the header colour
            // hides the corners of the square picture.
            Rectangle {
                readonly property real ring: 22
                anchors.centerIn: parent
                width: parent.width + 2 * ring
                height: width
                radius: width / 2
                color: "transparent"
                border.width: ring
                border.color: AppTheme.primary
            }
        }

        Text {
            objectName: "libraryName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.libraryName
            font: AppTextStyle.ts16Bold
            color: AppTheme.calculateLuminanceOf(AppTheme.primary)
            wrapMode: Text.Wrap
        }
    }
}
