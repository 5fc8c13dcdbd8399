pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Toravi

// "Hasil Pencarian": every hit of the search beside the page, listed as the search finds them,
// each with its page and the words around it, the hit in bold. A click or Enter shows the hit
// as "next" would; Escape or the cross closes the list, the search stays.
FocusScope {
    id: root

    required property BookReaderController controller
    readonly property SearchHits hits: controller.hits

    objectName: "searchHitsPanel"
    visible: controller.panels.hitsOpen && controller.modes.isSearching && controller.hasPdf
    width: Math.min(parent ? parent.width : 0, 380)

    onVisibleChanged: {
        // Closed, the panel lets go of the keys, so that they reach the page again.
        if (!visible) {
            root.focus = false
            return
        }
        list.currentIndex = Math.max(0, root.hits.currentRow)
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
        list.forceActiveFocus()
    }

    Connections {
        target: root.hits
        function onCurrentRowChanged() {
            if (root.hits.currentRow >= 0) {
                list.currentIndex = root.hits.currentRow
                list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.white
        Rectangle {
            width: 1
            height: parent.height
            color: AppTheme.divider
        }
    }
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    ReadableText {
        id: title
        x: 16
        height: 48
        verticalAlignment: Text.AlignVCenter
        text: "Hasil Pencarian"
        font: AppTextStyle.ts16Bold
        color: AppTheme.textStrong
        Accessible.role: Accessible.Heading
    }
    ReadableText {
        objectName: "searchHitsCount"
        anchors.left: title.right
        anchors.leftMargin: 8
        height: title.height
        verticalAlignment: Text.AlignVCenter
        text: root.hits.countText
        font: AppTextStyle.ts14Reg
        color: AppTheme.greyText
        // Read out as it grows, like a status line.
        Accessible.role: Accessible.StatusBar
    }
    ReaderIconButton {
        objectName: "searchHitsCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 2
        iconSource: "qrc:/assets/icons/ui/close.svg"
        tip: "Tutup Hasil Pencarian"
        onClicked: root.controller.panels.closeHits()
    }

    ListView {
        id: list
        objectName: "searchHitsList"
        anchors.fill: parent
        anchors.topMargin: title.height
        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        model: root.hits
        Accessible.role: Accessible.List
        Accessible.name: "Hasil Pencarian"
        ScrollBar.vertical: ScrollBar {}

        Keys.onReturnPressed: root.hits.activate(currentIndex)
        Keys.onEnterPressed: root.hits.activate(currentIndex)
        Keys.onSpacePressed: root.hits.activate(currentIndex)
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        Keys.onEscapePressed: root.controller.panels.closeHits()

        delegate: Rectangle {
            id: row

            required property int index
            required property string pageText
            required property string snippet
            required property string accessibleText
            required property bool current

            objectName: "searchHit" + index
            width: ListView.view.width
            height: column.implicitHeight + 16
            color: current ? AppTheme.primaryContainer : AppTheme.white
            border.width: ListView.isCurrentItem && list.activeFocus ? 2 : 0
            border.color: AppTheme.textStrong
            Accessible.role: Accessible.ListItem
            Accessible.name: accessibleText
            Accessible.focusable: true
            Accessible.onPressAction: root.hits.activate(index)

            Column {
                id: column
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 2
                Text {
                    text: row.pageText
                    font: AppTextStyle.ts12Bold
                    color: AppTheme.primary
                }
                Text {
                    width: parent.width
                    text: row.snippet
                    // Styled, not rich: the snippet is escaped text with <b> around the hit.
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: AppTextStyle.ts14Reg
                    color: AppTheme.textStrong
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: AppTheme.divider
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    list.currentIndex = row.index
                    list.forceActiveFocus()
                    root.hits.activate(row.index)
                }
            }
        }
    }
}
