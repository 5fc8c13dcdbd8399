pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Toravi

// "Daftar Isi": the book's outline at the left of the reader, one line per entry, indented by
// its depth, the section on screen marked. Up / Down move, Enter jumps, Escape closes.
Popup {
    id: root

    required property BookReaderController controller
    readonly property BookContents contents: controller.contents
    readonly property color textColor: controller.look.isDay ? AppTheme.textStrong
                                                             : controller.look.onChrome

    objectName: "contentsPanel"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: Math.min(380, (parent ? parent.width : 380) * 0.85)
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: contents.isOpen
    onClosed: contents.close()
    onOpened: {
        if (contents.count > 0) {
            list.currentIndex = Math.max(0, contents.currentIndex)
            list.positionViewAtIndex(list.currentIndex, ListView.Center)
            list.forceActiveFocus()
        } else {
            scope.forceActiveFocus()
        }
    }

    background: Rectangle {
        color: root.controller.look.isDay ? AppTheme.white : root.controller.look.chrome
    }

    // Holds the keys while the list is empty or hidden: Escape closes the panel, not the reader.
    FocusScope {
        id: scope
        anchors.fill: parent
        focus: true
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        Keys.onEscapePressed: root.contents.close()

        Column {
            anchors.fill: parent

            Item {
                width: parent.width
                height: 56

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Daftar Isi"
                    font: AppTextStyle.ts16Bold
                    color: root.textColor
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ReaderIconButton {
                    objectName: "contentsCloseButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    iconSource: "qrc:/assets/icons/ui/close.svg"
                    iconColor: root.textColor
                    tip: "Tutup"
                    onClicked: root.contents.close()
                }
            }

            Text {
                objectName: "contentsEmptyText"
                visible: root.contents.count === 0
                width: parent.width
                padding: 16
                wrapMode: Text.Wrap
                text: root.contents.emptyText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: AppTextStyle.ts14Reg
                color: root.textColor
            }

            ListView {
                id: list
                objectName: "contentsList"
                width: parent.width
                height: parent.height - 56
                visible: root.contents.count > 0
                clip: true
                model: root.contents
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: "Daftar Isi"
                ScrollBar.vertical: ScrollBar {}

                Keys.onReturnPressed: root.contents.activate(currentIndex)
                Keys.onEnterPressed: root.contents.activate(currentIndex)

                delegate: ItemDelegate {
                    id: entry

                    required property int index
                    required property string title
                    required property int level
                    required property string pageText
                    required property bool current

                    objectName: "contentsEntry" + index
                    width: ListView.view.width
                    leftPadding: 16 + Math.min(level, 6) * 20
                    rightPadding: 16
                    highlighted: ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    Accessible.name: title + ", halaman " + pageText + (current ? ", bagian ini" : "")
                    onClicked: root.contents.activate(index)
                    // A list row offers no "Press" to assistive tools by itself.
                    Accessible.onPressAction: root.contents.activate(index)

                    // No ids inside: the style's content item is deferred.
                    contentItem: Item {
                        implicitHeight: 24

                        Rectangle {
                            visible: entry.current
                            x: -8
                            width: 4
                            height: parent.height
                            radius: 2
                            color: AppTheme.primary
                        }
                        Text {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.rightMargin: 60
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: entry.current || entry.level === 0 ? AppTextStyle.ts14Bold
                                                                     : AppTextStyle.ts14Reg
                            color: entry.current && root.controller.look.isDay ? AppTheme.primary
                                                                               : root.textColor
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 52
                            horizontalAlignment: Text.AlignRight
                            elide: Text.ElideLeft
                            text: entry.pageText
                            textFormat: Text.PlainText
                            font: AppTextStyle.ts14Reg
                            color: root.textColor
                        }
                    }
                }
            }
        }
    }
}
