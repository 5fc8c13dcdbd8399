import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The reader's app bar: a band in the library colour (dark at night, warm in sepia) with the
// back arrow, the search button and the menu ("Menuju halaman", "Terakhir Dibaca", "Daftar Isi",
// the layouts "Satu Halaman", "Lebar Layar" and "Gulir Terus", "Mode Malam", "Sepia", "Beri
// Resensi"). It slides away in full screen. A sample has no search
// and no review.
Rectangle {
    id: root

    required property BookReaderController controller

    readonly property int barHeight: 56
    objectName: "readAppBar"
    color: controller.look.isDay ? AppTheme.primary : controller.look.chrome
    readonly property color iconColor: controller.look.isDay ? AppTheme.onPrimary
                                                             : controller.look.onChrome
    implicitHeight: controller.modes.isFullScreen ? 0 : barHeight
    height: implicitHeight
    clip: true
    Behavior on implicitHeight { NumberAnimation { duration: 150 } }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.barHeight
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 0

        ReaderIconButton {
            objectName: "readBackButton"
            iconSource: "qrc:/assets/icons/ui/arrow-back.svg"
            iconColor: root.iconColor
            tip: "Kembali"
            onClicked: Navigator.back()
        }
        Item { Layout.fillWidth: true }
        ReaderIconButton {
            objectName: "readSearchButton"
            visible: root.controller.modes.showSearchButton
            iconSource: "qrc:/assets/icons/ui/search.svg"
            iconColor: root.iconColor
            tip: "Cari kata (Ctrl+F)"
            onClicked: root.controller.modes.startSearch()
        }
        ReaderIconButton {
            id: menuButton
            objectName: "readMenuButton"
            iconSource: "qrc:/assets/icons/ui/menu.svg"
            iconColor: root.iconColor
            tip: "Menu"
            onClicked: menu.open()

            Menu {
                id: menu
                objectName: "readMenu"
                y: menuButton.height
                x: menuButton.width - width

                ReadMenuItem {
                    objectName: "menuGoToPage"
                    text: "Menuju halaman"
                    iconSource: "qrc:/assets/icons/ui/find-in-page.svg"
                    onTriggered: root.controller.goToPage.open()
                }
                ReadMenuItem {
                    objectName: "menuLastRead"
                    text: "Terakhir Dibaca"
                    iconSource: "qrc:/assets/icons/ui/book.svg"
                    onTriggered: root.controller.goToLastPageSeen()
                }
                // Offered only where the computer can speak.
                ReadMenuItem {
                    objectName: "menuReadAloud"
                    text: root.controller.readAloud.actionText
                    iconSource: "qrc:/assets/icons/ui/read-aloud.svg"
                    visible: root.controller.readAloud.available && root.controller.hasPdf
                    height: visible ? implicitHeight : 0
                    onTriggered: root.controller.readAloud.toggle()
                }
                ReadMenuItem {
                    objectName: "menuContents"
                    text: "Daftar Isi"
                    iconSource: "qrc:/assets/icons/ui/contents.svg"
                    onTriggered: root.controller.contents.open()
                }
                ReadMenuItem {
                    objectName: "menuSinglePage"
                    indicator: null
                    text: "Satu Halaman"
                    iconSource: "qrc:/assets/icons/ui/view-page.svg"
                    checked: root.controller.view.isSinglePage
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onTriggered: root.controller.view.select(ReaderView.SinglePage)
                }
                ReadMenuItem {
                    objectName: "menuFitWidth"
                    indicator: null
                    text: "Lebar Layar"
                    iconSource: "qrc:/assets/icons/ui/view-width.svg"
                    checked: root.controller.view.isFitWidth
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onTriggered: root.controller.view.select(ReaderView.FitWidth)
                }
                ReadMenuItem {
                    objectName: "menuContinuous"
                    indicator: null
                    text: "Gulir Terus"
                    iconSource: "qrc:/assets/icons/ui/view-scroll.svg"
                    checked: root.controller.view.isContinuous
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onTriggered: root.controller.view.select(ReaderView.Continuous)
                }
                ReadMenuItem {
                    objectName: "menuNightMode"
                    // The chosen mode shows in bold; a check box would cover the icon.
                    indicator: null
                    text: "Mode Malam"
                    iconSource: "qrc:/assets/icons/ui/night.svg"
                    // Not checkable: a click would replace the binding; the state is announced.
                    checked: root.controller.look.isNight
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onTriggered: root.controller.look.toggle(ReadingLook.Night)
                }
                ReadMenuItem {
                    objectName: "menuSepia"
                    indicator: null
                    text: "Sepia"
                    iconSource: "qrc:/assets/icons/ui/paper.svg"
                    checked: root.controller.look.isSepia
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onTriggered: root.controller.look.toggle(ReadingLook.Sepia)
                }
                ReadMenuItem {
                    objectName: "menuThumbnails"
                    text: "Gambar Mini"
                    iconSource: "qrc:/assets/icons/ui/grid.svg"
                    onTriggered: root.controller.panels.openThumbnails()
                }
                ReadMenuItem {
                    objectName: "menuReview"
                    text: "Beri Resensi"
                    iconSource: "qrc:/assets/icons/ui/comment.svg"
                    visible: root.controller.review.isOffered
                    height: visible ? implicitHeight : 0
                    onTriggered: root.controller.review.open()
                }
            }
        }
    }
}
