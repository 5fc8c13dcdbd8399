import QtQuick
import QtQuick.Layouts
import Toravi

// The application's logo and motto under the sign-in form.
ColumnLayout {
    spacing: 4

    Image {
        objectName: "footerLogo"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 100
        Layout.preferredHeight: 100
        source: "qrc:/assets/logo/velanto-toravi-logo.png"
        sourceSize.width: 200
        sourceSize.height: 200
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Text {
        Layout.fillWidth: true
        text: "Perpustakaan Digital Untuk Semua"
        font: AppTextStyle.ts12Reg
        color: AppTheme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        text: "Baca buku perpustakaan sekolahmu kapan saja, di mana saja"
        font: AppTextStyle.ts10Reg
        color: AppTheme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
