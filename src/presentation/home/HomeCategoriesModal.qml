pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Every category of the library, four to a row, in display order; a category opens its list
// and "Tutup" closes the sheet.
AppSheet {
    id: sheet
    objectName: "homeCategoriesSheet"
    heightFactor: 0.6

    required property HomeController controller
    readonly property CategoryListModel categories: controller ? controller.categories : null

    background: Rectangle {
        color: AppTheme.white
        radius: 16
        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: AppTheme.white
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Katalog Buku"
            font: AppTextStyle.ts16Bold
            color: AppTheme.inkDark
        }

        GridView {
            id: grid
            objectName: "categoriesSheetGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 720
            Layout.alignment: Qt.AlignHCenter
            clip: true
            cellWidth: width / 4
            cellHeight: 100
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.categories
            ScrollBar.vertical: ScrollBar {}

            delegate: HomeCategoryCard {
                required property int index
                required property string nama
                required property url networkIcon
                required property var argument
                objectName: "sheetCategory" + index
                width: grid.cellWidth
                label: nama
                icon: networkIcon
                onClicked: sheet.controller.openCategory(argument)
            }
        }

        AppButton {
            objectName: "tutupButton"
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
            type: ButtonType.Outlined
            text: "Tutup"
            onClicked: Navigator.back()
        }
    }
}
