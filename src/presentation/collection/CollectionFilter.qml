pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The type chips above the collection: the chosen one in the library colour (tinted, bold,
// underlined), the others in grey. Scrolls sideways when the window is narrow.
ListView {
    id: root
    objectName: "collectionFilter"

    required property CollectionController controller

    orientation: ListView.Horizontal
    spacing: 8
    height: 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: controller.filterLabels

    delegate: RadioButton {
        id: chip
        required property string modelData
        // The chips stand in the order of the controller's filters.
        required property int index
        readonly property bool chosen: chip.index === root.controller.filter
        objectName: "filterChip_" + modelData
        height: root.height
        // Wide enough for the bold text, so a chip keeps its width when chosen.
        width: metrics.advanceWidth + 28
        activeFocusOnTab: true
        // One type at a time, as radio buttons drawn as chips: a click on the chosen one leaves
        // it chosen, and assistive tools hear which one is chosen and choose with "Toggle" or
        // "Press".
        checked: chosen
        padding: 0
        indicator: null
        Accessible.name: modelData
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onToggleAction: root.controller.onChangeFilter(chip.index)
        Accessible.onPressAction: root.controller.onChangeFilter(chip.index)
        onClicked: root.controller.onChangeFilter(chip.index)

        TextMetrics {
            id: metrics
            font: AppTextStyle.ts14Bold
            text: chip.modelData
        }

        background: Rectangle {
            radius: 8
            color: AppTheme.primary
            opacity: chip.chosen ? 0.12 : chip.hovered ? 0.05 : 0
            border.width: chip.activeFocus ? 2 : 0
            border.color: AppTheme.primary
        }
        contentItem: Item {
            Text {
                anchors.centerIn: parent
                text: chip.modelData
                font: chip.chosen ? AppTextStyle.ts14Bold : AppTextStyle.ts14Reg
                color: chip.chosen ? AppTheme.primary : AppTheme.greyText
            }
            Rectangle {
                objectName: "filterUnderline"
                visible: chip.chosen
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 3
                width: 20
                height: 3
                radius: 1.5
                color: AppTheme.primary
            }
        }
    }
}
