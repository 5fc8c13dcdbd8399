import QtQuick
import Toravi

// One book of the collection (and of the offline library): a white card with the book's row;
// a click, Enter or Space opens its reading sheet.
Item {
    id: root

    property string sampulId
    property string coverFile
    property string judul
    property string penulis
    property string status
    property int statusTone: 0
    property string pagesText
    property string expiryText
    property string accessEndText
    property bool accessEnded: false

    signal clicked()

    height: CardMetrics.horzCardHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: judul
    // What the row beside the cover says, heard after the title.
    Accessible.description: CardText.joined([penulis, status, pagesText, accessEndText,
                                             expiryText], ", ")
    Accessible.onPressAction: root.clicked()

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    Rectangle {
        id: card
        anchors.fill: parent
        radius: CardMetrics.radius
        color: AppTheme.white
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? AppTheme.primary : CardMetrics.cardBorder
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: AppTheme.primary
        opacity: mouse.pressed ? 0.1 : mouse.containsMouse ? 0.04 : 0
    }
    MouseArea {
        id: mouse
        objectName: "collectionCardArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.forceActiveFocus()
            root.clicked()
        }
    }

    CollectionCardRow {
        anchors.fill: parent
        anchors.margins: 6
        anchors.rightMargin: 12
        sampulId: root.sampulId
        coverFile: root.coverFile
        judul: root.judul
        penulis: root.penulis
        chipText: root.status
        chipColor: root.statusTone === CollectionListModel.Red ? AppTheme.statusRed
                   : root.statusTone === CollectionListModel.Amber ? AppTheme.statusAmber
                   : AppTheme.statusGreen
        pagesText: root.pagesText
        expiryText: root.expiryText
        accessEndText: root.accessEndText
        accessEnded: root.accessEnded
    }
}
