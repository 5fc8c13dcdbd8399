pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Toravi

// "Gambar Mini": the pages as a grid of thumbnails beside the page, the page being read framed
// in the library colour. A click or Enter shows the page and the panel stays, Escape or the cross
// closes it; the arrow keys move through the grid. A cell shows a blank page at the page's shape
// until its thumbnail is rendered, and only the cells on screen ask for one.
FocusScope {
    id: root

    required property BookReaderController controller
    readonly property PdfViewerController viewer: controller.viewer
    readonly property int cellWidth: 136
    readonly property int cellHeight: 196

    objectName: "thumbnailPanel"
    visible: controller.panels.thumbnailsOpen && controller.hasPdf
    width: Math.min(parent ? parent.width : 0, 2 * cellWidth + 24)

    function choose(page) {
        root.controller.panels.showPage(page)
    }

    onVisibleChanged: {
        // Closed, the panel lets go of the keys, so that they reach the page again.
        if (!visible) {
            root.focus = false
            return
        }
        grid.currentIndex = root.viewer.currentPage - 1
        grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
        grid.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.panelGrey
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: AppTheme.divider
        }
    }
    // Clicks between the cells stay in the panel.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    ReadableText {
        id: title
        x: 16
        height: 48
        verticalAlignment: Text.AlignVCenter
        text: "Gambar Mini"
        font: AppTextStyle.ts16Bold
        color: AppTheme.textStrong
        Accessible.role: Accessible.Heading
    }
    ReaderIconButton {
        objectName: "thumbnailCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 2
        iconSource: "qrc:/assets/icons/ui/close.svg"
        tip: "Tutup Gambar Mini"
        onClicked: root.controller.panels.closeThumbnails()
    }

    GridView {
        id: grid
        objectName: "thumbnailGrid"
        anchors.fill: parent
        anchors.topMargin: title.height
        anchors.leftMargin: 12
        clip: true
        focus: true
        cellWidth: root.cellWidth
        cellHeight: root.cellHeight
        // No cells made ahead beyond the row the view itself adds: only they ask for images.
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        model: root.viewer.pageCount
        Accessible.role: Accessible.List
        Accessible.name: "Gambar Mini"
        ScrollBar.vertical: ScrollBar {}

        Keys.onReturnPressed: root.choose(currentIndex + 1)
        Keys.onEnterPressed: root.choose(currentIndex + 1)
        Keys.onSpacePressed: root.choose(currentIndex + 1)
        // The window closes dialogs with Escape; while the grid has the keys, it closes the panel.
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        Keys.onEscapePressed: root.controller.panels.closeThumbnails()

        delegate: Item {
            id: cell

            required property int index
            readonly property int pageNumber: index + 1
            readonly property bool reading: pageNumber === root.viewer.currentPage
            readonly property size points: root.viewer.pagePointSize(pageNumber)
            // The page's shape fitted into the cell, above its number.
            readonly property real scale: points.width > 0 && points.height > 0
                                          ? Math.min((width - 16) / points.width,
                                                     (height - 32) / points.height)
                                          : 0

            objectName: "thumbnailCell" + pageNumber
            width: grid.cellWidth
            height: grid.cellHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: "Halaman " + pageNumber + (reading ? ", sedang dibaca" : "")
            Accessible.focusable: true
            Accessible.onPressAction: root.choose(pageNumber)

            Rectangle {
                objectName: "thumbnailFocus"
                anchors.fill: parent
                anchors.margins: 2
                radius: 6
                visible: cell.GridView.isCurrentItem && grid.activeFocus
                color: "transparent"
                border.width: 2
                border.color: AppTheme.textStrong
            }
            Rectangle {
                id: sheet
                objectName: "thumbnailSheet"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8 + (cell.height - 32 - height) / 2
                width: Math.round(cell.points.width * cell.scale)
                height: Math.round(cell.points.height * cell.scale)
                color: AppTheme.white
                border.width: cell.reading ? 3 : 1
                border.color: cell.reading ? AppTheme.primary : AppTheme.divider

                ThumbnailItem {
                    objectName: "thumbnailImage"
                    anchors.fill: parent
                    anchors.margins: sheet.border.width
                    thumbnails: root.viewer.thumbnails
                    page: cell.pageNumber
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: cell.pageNumber
                font: cell.reading ? AppTextStyle.ts12Bold : AppTextStyle.ts12Reg
                color: cell.reading ? AppTheme.primary : AppTheme.textStrong
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    grid.currentIndex = cell.index
                    grid.forceActiveFocus()
                    root.choose(cell.pageNumber)
                }
            }
        }
    }
}
