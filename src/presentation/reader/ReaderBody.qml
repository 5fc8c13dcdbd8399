import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The viewer area. Until the book and its PDF are there: "Buku sedang dimuat" with the
// download's progress, "Buku tidak ditemukan, mohon hubungi pihak perpustakaan", or what went
// wrong with "Coba Lagi". Then the viewer, with the tap zones over it, or the panel "Kata tidak
// ditemukan" while a search found nothing.
Item {
    id: root

    required property BookReaderController controller
    readonly property PdfView view: pdfView

    objectName: "readerBody"

    Flickable {
        objectName: "readerEmpty"
        anchors.fill: parent
        visible: !root.controller.hasPdf
        contentHeight: emptyColumn.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: emptyColumn
            y: 24
            width: Math.min(parent.width, 480)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0

            EmptyList {
                objectName: "readerEmptyList"
                Layout.fillWidth: true
                text: root.controller.book.emptyText
            }
            ProgressBar {
                objectName: "downloadProgress"
                visible: root.controller.book.isDownloading
                Layout.fillWidth: true
                Layout.margins: 24
                from: 0
                to: 1
                value: root.controller.book.downloadProgress
            }
            AppButton {
                objectName: "cobaLagiButton"
                visible: root.controller.book.loadError.length > 0
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false
                Layout.topMargin: 16
                type: ButtonType.Outlined
                text: "Coba Lagi"
                onClicked: root.controller.retry()
            }
        }
    }

    PdfView {
        id: pdfView
        anchors.fill: parent
        visible: root.controller.hasPdf
        viewer: root.controller.viewer
        layout: root.controller.view
        paper: root.controller.look.isDay ? AppTheme.white : root.controller.look.paper
        pageText: root.controller.pageText
        onTapped: fraction => root.controller.modes.tapAt(fraction)
    }

    ThumbnailPanel {
        height: parent.height
        controller: root.controller
    }

    Rectangle {
        objectName: "noSearchResultPanel"
        anchors.fill: parent
        visible: root.controller.hasPdf && root.controller.modes.noSearchResult
        color: AppTheme.panelGrey

        EmptyList {
            y: 24
            text: "Kata tidak ditemukan"
        }
        // The panel takes the taps and swipes meant for the page under it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }

    SearchHitsPanel {
        anchors.right: parent.right
        height: parent.height
        controller: root.controller
    }
}
