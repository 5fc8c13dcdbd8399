pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// "Rekomendasi Buku": the library's pinned books in a row that scrolls sideways (dragged, by a
// sideways wheel, by its scroll bar, or by moving the focus along it).
ColumnLayout {
    id: root
    objectName: "homeRecommendation"

    required property HomeController controller
    property real screenWidth: width
    readonly property BookListModel books: controller ? controller.recommendedBooks : null
    readonly property bool hasBooks: books !== null && !books.loading && books.count > 0

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: "Rekomendasi Buku"
            font: AppTextStyle.ts16Bold
            color: AppTheme.inkDark
            elide: Text.ElideRight
        }
        Text {
            objectName: "recommendationSeeAll"
            visible: root.hasBooks
            text: "Lihat Semua"
            font: AppTextStyle.ts12Bold
            color: AppTheme.primary
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: root.controller.openRecommendations()
                // A text cannot carry the role of a link; the area that takes its clicks does, and
                // takes the keys too.
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: parent.text
                Accessible.onPressAction: root.controller.openRecommendations()
                Keys.onReturnPressed: root.controller.openRecommendations()
                Keys.onEnterPressed: root.controller.openRecommendations()
                Keys.onSpacePressed: root.controller.openRecommendations()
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

    EmptyList {
        objectName: "recommendationEmpty"
        Layout.fillWidth: true
        visible: !root.hasBooks
        text: "Rekomendasi buku masih kosong"
    }

    ListView {
        id: row
        objectName: "recommendationRow"
        Layout.fillWidth: true
        Layout.preferredHeight: CardMetrics.cardHeight + 16
        visible: root.hasBooks
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        // Moved by the handlers below, so that a sideways drag here scrolls the row and does
        // not change the tab.
        interactive: false
        model: root.hasBooks ? root.books : null
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

        function scrollTo(x) {
            const end = Math.max(originX, originX + contentWidth - width)
            contentX = Math.max(originX, Math.min(x, end))
        }

        delegate: BookCard {
            id: card
            required property int index
            required property var entry
            required bukuPerpustakaan
            required sampulId
            required judul
            required penulis
            required harga
            required jumlah
            required isDiskon
            objectName: "recommendationCard" + index
            y: 4
            onClicked: root.controller.openBook(card.entry)
            onActiveFocusChanged: if (activeFocus) row.positionViewAtIndex(index, ListView.Contain)
        }

        NumberAnimation {
            id: glide
            target: row
            property: "contentX"
            duration: 400
            easing.type: Easing.OutCubic
        }

        DragHandler {
            target: null
            yAxis.enabled: false
            property real from: 0
            property real lastVelocity: 0
            onCentroidChanged: if (active) lastVelocity = centroid.velocity.x
            onTranslationChanged: if (active) row.scrollTo(from - translation.x)
            onActiveChanged: {
                if (active) {
                    glide.stop()
                    from = row.contentX
                    lastVelocity = 0
                    return
                }
                const end = Math.max(row.originX, row.originX + row.contentWidth - row.width)
                glide.to = Math.max(row.originX, Math.min(row.contentX - lastVelocity * 0.3, end))
                glide.start()
            }
        }
        WheelHandler {
            // Sideways wheels only; the usual wheel scrolls the screen.
            orientation: Qt.Horizontal
            target: null
            onWheel: event => {
                glide.stop()
                row.scrollTo(row.contentX - event.angleDelta.x)
            }
        }
    }
}
