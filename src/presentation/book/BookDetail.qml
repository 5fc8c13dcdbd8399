import QtQuick
import QtQuick.Layouts
import Toravi

// Title, author and the synopsis, folded to eight lines with a link to unfold it.
ColumnLayout {
    id: root

    required property BookController controller
    property bool unfolded: false
    readonly property int foldedLines: 8
    // Whether the whole synopsis is longer than the folded one.
    readonly property bool foldable: unfolded || synopsis.truncated

    spacing: 6

    ReadableText {
        objectName: "bookTitle"
        Layout.fillWidth: true
        Accessible.role: Accessible.Heading
        text: root.controller ? root.controller.judul : ""
        font: AppTextStyle.ts18Bold
        color: AppTheme.textStrong
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    ReadableText {
        objectName: "bookAuthor"
        Layout.fillWidth: true
        text: root.controller ? root.controller.penulis : ""
        font: AppTextStyle.ts12Reg
        color: AppTheme.greyText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ReadableText {
        id: synopsis
        objectName: "bookSynopsis"
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: root.controller ? root.controller.sinopsis : ""
        font: AppTextStyle.ts12Light
        color: AppTheme.textStrong
        horizontalAlignment: Text.AlignJustify
        wrapMode: Text.Wrap
        maximumLineCount: root.unfolded ? 100000 : root.foldedLines
        elide: Text.ElideRight
    }
    Text {
        objectName: "bookSynopsisToggle"
        visible: root.foldable
        text: root.unfolded ? " Lihat Lebih Sedikit" : " Lihat Selengkapnya"
        font: AppTextStyle.ts10Bold
        color: AppTheme.primary
        MouseArea {
            objectName: "bookSynopsisToggleArea"
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: root.unfolded = !root.unfolded
            // A text cannot carry the role of a link; the area that takes its clicks does, and
            // takes the keys too.
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: parent.text.trim()
            Accessible.onPressAction: root.unfolded = !root.unfolded
            Keys.onReturnPressed: root.unfolded = !root.unfolded
            Keys.onEnterPressed: root.unfolded = !root.unfolded
            Keys.onSpacePressed: root.unfolded = !root.unfolded
            // Keyboard focus ring.
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: AppTheme.primary
                visible: parent.activeFocus
            }
        }
    }
}
