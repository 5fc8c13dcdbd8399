pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// "Katalog Buku": the library's categories; a category narrows the list of every book, the
// chosen one stands out, "Hapus" lifts the choice and "Tutup" closes the sheet.
AppSheet {
    id: sheet
    objectName: "booksCategoryFilter"
    heightFactor: 0.6

    required property BooksController controller
    readonly property CategoryListModel categories: controller ? controller.categories : null
    readonly property real windowWidth: parent ? parent.width : width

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
            objectName: "categoryFilterGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: width / ResponsiveHelper.getCrossAxisCount(sheet.windowWidth, 8, 4, 6)
            cellHeight: 104
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            focus: true
            // The chosen category is where the keys start; its ring shows once they are used.
            currentIndex: Math.max(0, sheet.controller.selectedCategory)
            property bool keyboardUsed: false
            Keys.onPressed: event => {
                grid.keyboardUsed = true
                event.accepted = false
            }
            model: sheet.categories
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: cell
                required property int index
                required property string nama
                required property url networkIcon
                readonly property bool selected: sheet.controller.selectedCategory === index
                objectName: "filterCategory" + index
                width: grid.cellWidth
                height: grid.cellHeight
                // One category at a time: a radio button to assistive tools.
                Accessible.role: Accessible.RadioButton
                Accessible.name: nama
                Accessible.onPressAction: sheet.controller.changeCategory(index)
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onToggleAction: sheet.controller.changeCategory(index)
                Keys.onReturnPressed: sheet.controller.changeCategory(index)
                Keys.onSpacePressed: sheet.controller.changeCategory(index)
                focus: GridView.isCurrentItem && grid.keyboardUsed

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 6
                    width: parent.width - 8
                    spacing: 6

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56
                        height: 56
                        IconImage {
                            objectName: "filterCategoryShape"
                            anchors.fill: parent
                            source: "image://vector/assets/icons/category-bg.svg"
                            sourceSize.width: 56
                            sourceSize.height: 56
                            color: AppTheme.primaryContainer
                            opacity: cell.selected ? 0.75 : 0.25
                        }
                        // A service icon is read from the cache's local copy.
                        CoverSource {
                            id: iconSource
                            address: cell.networkIcon
                        }
                        IconImage {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            source: iconSource.url
                            sourceSize.width: 48
                            sourceSize.height: 48
                            color: AppTheme.primary
                        }
                    }
                    Text {
                        objectName: "filterCategoryName"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: cell.nama
                        font: cell.selected ? AppTextStyle.ts12Bold : AppTextStyle.ts12Reg
                        color: AppTheme.inkDark
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: AppTheme.primary
                    visible: cell.activeFocus
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.controller.changeCategory(cell.index)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            AppButton {
                objectName: "hapusButton"
                Layout.fillWidth: true
                visible: sheet.controller.selectedCategory >= 0
                text: "Hapus"
                onClicked: sheet.controller.changeCategory(-1)
            }
            AppButton {
                objectName: "tutupButton"
                Layout.fillWidth: true
                type: ButtonType.Outlined
                text: "Tutup"
                onClicked: sheet.controller.closeFilter()
            }
        }
    }
}
