pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// "Katalog Buku": one row of category cells (4, 6 or 8 by screen class); with as many
// categories as cells, the last cell is "Semua", which opens them all in a sheet.
Column {
    id: root
    objectName: "homeCategories"

    required property HomeController controller
    property real screenWidth: width
    readonly property int columns: ResponsiveHelper.getCrossAxisCount(screenWidth, 8, 4, 6)
    readonly property CategoryListModel categories: controller ? controller.categories : null

    spacing: 12
    // Nothing until the categories have arrived.
    visible: categories !== null && !categories.loading

    Text {
        text: "Katalog Buku"
        font: AppTextStyle.ts16Bold
        color: AppTheme.inkDark
    }

    EmptyList {
        objectName: "categoriesEmpty"
        width: root.width
        visible: root.categories !== null && root.categories.empty
        text: "Katalog buku masih kosong"
    }

    Grid {
        objectName: "categoryStrip"
        width: root.width
        columns: root.columns
        visible: root.categories !== null && !root.categories.empty

        Repeater {
            model: CategoryStripModel {
                source: root.categories
                columns: root.columns
            }

            HomeCategoryCard {
                required property int index
                required property string nama
                required property url iconSource
                required property bool isAll
                required property var argument
                objectName: isAll ? "categoryCellAll" : "categoryCell" + index
                width: root.width / root.columns
                label: nama
                icon: iconSource
                highlighted: isAll
                onClicked: {
                    if (isAll)
                        root.controller.showCategories()
                    else
                        root.controller.openCategory(argument)
                }
            }
        }
    }
}
