import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// One item of the reader's menu: a dark icon and its text, bold while the item is checked.
MenuItem {
    id: root

    property url iconSource

    // Assistive tools press menu items through the bridge as a click does.
    Accessible.onPressAction: if (enabled) root.triggered()

    contentItem: Row {
        spacing: 12
        leftPadding: 4
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize.width: 22
            sourceSize.height: 22
            source: root.iconSource
            color: AppTheme.textStrong
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.checked ? AppTextStyle.ts14Bold : AppTextStyle.ts14Reg
            color: AppTheme.textStrong
        }
    }
}
