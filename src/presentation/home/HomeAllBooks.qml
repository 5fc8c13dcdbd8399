import QtQuick
import QtQuick.Layouts
import Toravi

// "Semua Buku": the first books of the catalogue, placeholders while they load, and the way to
// the whole list.
ColumnLayout {
    id: root
    objectName: "homeAllBooks"

    required property HomeController controller
    property real screenWidth: width
    readonly property BookListModel books: controller ? controller.allBooks : null

    spacing: 12

    Text {
        text: "Semua Buku"
        font: AppTextStyle.ts16Bold
        color: AppTheme.inkDark
    }

    HomeBookGrid {
        Layout.fillWidth: true
        books: root.books
        screenWidth: root.screenWidth
        skeletons: 10
        visible: !(root.books && root.books.empty)
        onBookClicked: entry => root.controller.openBook(entry)
    }

    EmptyList {
        objectName: "allBooksEmpty"
        Layout.fillWidth: true
        visible: root.books !== null && root.books.empty
        text: "Buku perpustakaan masih kosong"
    }

    AppButton {
        objectName: "allBooksSeeAll"
        Layout.topMargin: 4
        visible: root.books !== null && root.books.count > 0
        type: ButtonType.Elevated
        text: "Lihat Semua"
        onClicked: root.controller.openAllBooks()
    }
}
