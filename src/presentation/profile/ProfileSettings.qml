pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// "PENGATURAN AKUN": its four entries and the text size of every screen.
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
    RowLayout {
        objectName: "settingUkuranTeks"
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.topMargin: 4
        spacing: 12

        Image {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            sourceSize.width: 24
            sourceSize.height: 24
            source: HomeIcons.icon("settings", AppTheme.inkDark)
        }
        ReadableText {
            id: textSizeLabel
            text: "Ukuran Teks"
            font: AppTextStyle.ts14Bold
            color: AppTheme.inkDark
        }
        Flow {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: AppTextStyle.percents
                RadioButton {
                    required property int modelData
                    objectName: "textSize" + modelData
                    text: modelData + " %"
                    font: AppTextStyle.ts14Reg
                    checked: AppTextStyle.percent === modelData
                    Accessible.name: textSizeLabel.text + " " + text
                    onToggled: root.controller.chooseTextSize(modelData)
                    // Assistive tools choose without a click: the size is chosen the same way,
                    // and `checked` keeps following the size in use.
                    Accessible.checkable: true
                    Accessible.checked: checked
                    Accessible.onToggleAction: if (!checked) root.controller.chooseTextSize(modelData)
                    Accessible.onPressAction: if (!checked) root.controller.chooseTextSize(modelData)
                }
            }
        }
    }
}
