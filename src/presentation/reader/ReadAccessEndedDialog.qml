import QtQuick
import QtQuick.Layouts
import Toravi

// The member's access to the open book ended while reading: the reader says so and closes
// once the member has read it. Only its button answers it.
AppDialog {
    id: dialog
    objectName: "readAccessEndedDialog"
    dismissible: false
    padding: 24
    topPadding: 16

    required property BookReaderController controller

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        objectName: "readAccessEndedTitle"
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: dialog.controller.book.accessEndedText
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }

    contentItem: Text {
        objectName: "readAccessEndedText"
        text: "Waktu pinjam atau sewa buku ini sudah berakhir, jadi buku ditutup. Pinjam atau sewa lagi untuk melanjutkan membaca."
        textFormat: Text.PlainText
        font: AppTextStyle.ts14Reg
        color: AppTheme.onSurfaceVariant
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "readAccessEndedButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Tutup Buku"
            focus: true
            onClicked: dialog.controller.leaveEndedBook()
        }
    }
}
