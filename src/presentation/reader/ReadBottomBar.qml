pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Toravi

// The star of the page on screen and the menu of starred pages on the left, the page number in
// the middle, an invisible star on the right that balances the row. Slides away in full screen.
Rectangle {
    id: root

    required property BookReaderController controller

    objectName: "readBottomBar"
    color: controller.look.isDay ? AppTheme.white : controller.look.chrome
    implicitHeight: controller.modes.isFullScreen ? 0 : 56
    height: implicitHeight
    clip: true
    Behavior on implicitHeight { NumberAnimation { duration: 150 } }

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: root.controller.look.isDay ? AppTheme.divider : root.controller.look.background
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter

            ReaderIconButton {
                objectName: "starButton"
                iconSource: root.controller.stars.isCurrentPageStarred
                            ? "qrc:/assets/icons/ui/star-filled.svg"
                            : "qrc:/assets/icons/ui/star.svg"
                iconColor: root.controller.look.isDay ? AppTheme.textStrong
                                                      : root.controller.look.onChrome
                tip: root.controller.stars.isCurrentPageStarred ? "Hapus bintang" : "Beri bintang"
                // To assistive tools a toggle: checked while the page on screen has its star.
                Accessible.checkable: true
                Accessible.checked: root.controller.stars.isCurrentPageStarred
                Accessible.onToggleAction: if (enabled) clicked()
                onClicked: root.controller.stars.onStarChanged()
            }
            ReaderIconButton {
                id: starredButton
                objectName: "starredPagesButton"
                visible: root.controller.stars.count > 0
                iconSource: "qrc:/assets/icons/ui/arrow-up.svg"
                iconColor: root.controller.look.isDay ? AppTheme.textStrong
                                                      : root.controller.look.onChrome
                tip: "Halaman berbintang"
                onClicked: starredMenu.open()

                Menu {
                    id: starredMenu
                    objectName: "starredPagesMenu"
                    y: -height
                    background: Rectangle {
                        implicitWidth: 120
                        color: AppTheme.white
                        radius: 4
                        border.color: AppTheme.divider
                    }
                    Instantiator {
                        model: root.controller.stars
                        delegate: MenuItem {
                            required property int page
                            objectName: "starredPage" + page
                            height: 48
                            text: String(page)
                            Accessible.name: "Halaman " + page
                            Accessible.onPressAction: if (enabled) triggered()
                            font: AppTextStyle.ts14Reg
                            onTriggered: root.controller.jumps.jumpTo(page)
                        }
                        onObjectAdded: (index, object) => starredMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => starredMenu.removeItem(object)
                    }
                }
            }
        }

        Text {
            objectName: "currentPageText"
            anchors.centerIn: parent
            text: root.controller.pageCounterText
            font: AppTextStyle.ts14Bold
            color: root.controller.look.isDay ? AppTheme.onSurface : root.controller.look.onChrome
        }

        // Balances the star on the left.
        Item {
            anchors.right: parent.right
            anchors.rightMargin: 8
            width: 44
            height: 44
        }
    }
}
