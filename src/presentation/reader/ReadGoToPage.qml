import QtQuick
import QtQuick.Layouts
import Toravi

// "Masukan halaman buku": a page number, kept within the pages the reader may show as it is
// typed; "Cari" or Enter goes there. The field's text belongs to the reader and is still there
// the next time.
AppDialog {
    id: dialog
    objectName: "readGoToPage"

    required property BookReaderController controller

    padding: 24
    topPadding: 8
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
    width: Math.min(parent ? parent.width - 32 : 400, 400)

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: "Masukan halaman buku"
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }

    AppTextField {
        id: field
        width: parent ? parent.width : implicitWidth
        objectName: "goToPageField"
        type: TextFieldType.Normal
        label: "Halaman"
        text: dialog.controller.goToPage.text
        inputMethodHints: Qt.ImhDigitsOnly
        autofocus: true
        onChanged: value => field.text = dialog.controller.goToPage.checkText(value)
        onSubmitted: {
            if (dialog.controller.goToPage.go(true))
                dialog.close()
        }
    }

    footer: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "goToPageBatal"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            type: ButtonType.Text
            text: "Batal"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "goToPageCari"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            type: ButtonType.Elevated
            text: "Cari"
            onClicked: {
                if (dialog.controller.goToPage.go(false))
                    dialog.close()
            }
        }
    }
}
