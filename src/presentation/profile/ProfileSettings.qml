import QtQuick
import QtQuick.Layouts
import Toravi

// "PENGATURAN AKUN" and its four entries.
ColumnLayout {
    id: root
    objectName: "profileSettings"

    required property ProfileController controller

    spacing: 4

    Text {
        Layout.bottomMargin: 4
        text: "PENGATURAN AKUN"
        font: AppTextStyle.ts12Bold
        color: AppTheme.greyText
    }
    SettingCard {
        objectName: "settingKeamanan"
        Layout.fillWidth: true
        iconName: "settings"
        title: "Keamanan Akun"
        onClicked: root.controller.openSetting(ProfileController.AccountSecurity)
    }
    SettingCard {
        objectName: "settingBantuan"
        Layout.fillWidth: true
        iconName: "help"
        title: "Pusat Bantuan"
        onClicked: root.controller.openSetting(ProfileController.Help)
    }
    SettingCard {
        objectName: "settingPerpustakaan"
        Layout.fillWidth: true
        iconName: "library-books"
        title: "Tentang Perpustakaan"
        onClicked: root.controller.openSetting(ProfileController.AboutLibrary)
    }
    SettingCard {
        objectName: "settingAplikasi"
        Layout.fillWidth: true
        iconName: "info"
        title: "Tentang Aplikasi"
        trailing: root.controller ? root.controller.versionText : ""
        onClicked: root.controller.openSetting(ProfileController.AboutApp)
    }
}
