import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The first screen: the logo and the version while the stored sign-in is checked.
Page {
    id: page
    objectName: "splashPage"

    required property SplashController controller

    background: Rectangle { color: AppTheme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Image {
            objectName: "splashLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            Layout.preferredWidth: page.width / 3
            source: "qrc:/assets/logo/velanto-toravi-logo.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Text {
            objectName: "splashVersion"
            Layout.alignment: Qt.AlignHCenter
            text: page.controller ? page.controller.versionText : ""
            font: AppTextStyle.ts10Reg
            color: AppTheme.onSurface
        }

        Item {
            Layout.preferredHeight: 24
        }
    }
}
