import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// The home screen's app bar: the library switch on the left, the library's name, and search.
ToolBar {
    id: root

    required property HomeController controller
    property real screenWidth: width

    height: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.appBarBackground }

    ToolButton {
        id: switchButton
        objectName: "librarySwitchButton"
        Accessible.onPressAction: if (enabled) clicked()
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        Accessible.name: "Pindah perpustakaan"
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 24
                sourceSize.height: 24
                source: HomeIcons.icon("drop-down", AppTheme.appBarForeground)
            }
        }
        onClicked: switchMenu.open()

        Menu {
            id: switchMenu
            objectName: "librarySwitchMenu"
            // As wide as the screen, whatever the place of the button.
            x: -switchButton.x - root.x
            y: switchButton.height + (root.height - switchButton.height) / 2
            width: root.screenWidth
            // A press outside the menu only closes it: the modal overlay takes the press while
            // the menu is still open, and the release closes it. Closing on the press would let
            // the banners below see the press and open the banner viewer.
            modal: true
            dim: false
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnReleaseOutside
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                color: AppTheme.white
                border.color: AppTheme.divider
                radius: 4
            }

            Instantiator {
                model: root.controller ? root.controller.librarySwitch.choices : null
                onObjectAdded: (index, object) => {
                    switchMenu.insertItem(index, object)
                    object.triggered.connect(() => root.controller.librarySwitch.choose(object.index))
                }
                onObjectRemoved: (index, object) => switchMenu.removeItem(object)

                MenuItem {
                    id: choice
                    required property int index
                    required property string label
                    objectName: "libraryChoice" + index
                    text: label
                    // Assistive tools press menu items through the bridge as a click does.
                    Accessible.onPressAction: if (enabled) triggered()
                    background: Rectangle {
                        color: AppTheme.primary
                        opacity: choice.highlighted ? 0.08 : 0
                    }
                    contentItem: Text {
                        leftPadding: 8
                        rightPadding: 8
                        textFormat: Text.PlainText
                        text: choice.text
                        font: AppTextStyle.ts14Reg
                        color: AppTheme.inkDark
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    Label {
        objectName: "homeTitle"
        anchors.left: switchButton.right
        anchors.leftMargin: 8
        anchors.right: searchButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.controller ? root.controller.libraryName : "-"
        font: AppTextStyle.ts18Bold
        color: AppTheme.appBarForeground
        elide: Text.ElideRight
    }

    ToolButton {
        id: searchButton
        objectName: "homeSearchButton"
        Accessible.onPressAction: if (enabled) clicked()
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        Accessible.name: "Cari"
        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                source: "qrc:/assets/icons/ui/search.svg"
                sourceSize.width: 24
                sourceSize.height: 24
                color: AppTheme.appBarForeground
            }
        }
        onClicked: root.controller.openSearch()
    }
}
