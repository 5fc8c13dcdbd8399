import QtQuick
import Toravi

// The foot of both information screens: the terms and the privacy policy of the application,
// and its version.
Column {
    id: footer
    spacing: 24

    // One centred line that wraps word-group by word-group when the screen is narrow.
    Item {
        width: footer.width
        height: links.height

        Flow {
            id: links
            readonly property real naturalWidth: {
                let w = 0
                for (let i = 0; i < children.length; ++i)
                    w += children[i].implicitWidth
                return w
            }
            width: Math.min(footer.width, naturalWidth)
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                text: "Pelajari "
                font: AppTextStyle.ts12Light
                color: AppTheme.onSurface
            }
            InfoLink {
                objectName: "kebijakanPrivasiLink"
                text: "Kebijakan Privasi "
                color: AppTheme.onSurface
                onActivated: AboutApp.openPrivacyPolicy()
            }
            Text {
                text: "serta "
                font: AppTextStyle.ts12Light
                color: AppTheme.onSurface
            }
            InfoLink {
                objectName: "syaratKetentuanLink"
                text: "Syarat & Ketentuan "
                color: AppTheme.onSurface
                onActivated: AboutApp.openTerms()
            }
            Text {
                text: "aplikasi"
                font: AppTextStyle.ts12Light
                color: AppTheme.onSurface
            }
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        Text {
            text: "Versi Aplikasi"
            font: AppTextStyle.ts12Light
            color: AppTheme.onSurface
        }
        Text {
            objectName: "footerVersion"
            text: AboutApp.versionText
            font: AppTextStyle.ts12Bold
            color: AppTheme.onSurface
        }
    }
}
