import QtQuick
import QtQuick.Layouts
import Toravi

// "Resensi": the member's review of the book, offered once more than 80 percent of the book is
// read; before that, how far the member has come.
AppDialog {
    id: dialog
    objectName: "readReviewDialog"

    required property BookReaderController controller

    padding: 24
    topPadding: 8
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
    width: Math.min(parent ? parent.width - 32 : 480, 480)

    ReviewForm {
        id: form
        review: dialog.controller.review
    }
    Component.onCompleted: form.load()

    background: Rectangle {
        color: AppTheme.background
        radius: 28
    }

    header: Text {
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: "Resensi"
        font: AppTextStyle.ts20Bold
        color: AppTheme.onSurface
    }

    Item {
        width: parent ? parent.width : implicitWidth
        height: implicitHeight
        implicitHeight: form.isLoading ? 48
                        : form.canReview ? reviewField.implicitHeight : notYet.implicitHeight

        Spinner {
            objectName: "reviewSpinner"
            anchors.centerIn: parent
            visible: form.isLoading
            color: AppTheme.primary
        }
        AppTextField {
            id: reviewField
            objectName: "reviewField"
            width: parent.width
            visible: !form.isLoading && form.canReview
            type: TextFieldType.Normal
            label: "Pesan"
            maxLines: 8
            onTextChanged: dialog.controller.review.text = text
            onVisibleChanged: if (visible) forceEditorFocus()
            Component.onCompleted: text = dialog.controller.review.text
        }
        // The member's review may arrive after the member started typing: it replaces the text.
        Connections {
            target: dialog.controller.review
            function onTextChanged() {
                if (reviewField.text !== dialog.controller.review.text)
                    reviewField.text = dialog.controller.review.text
            }
        }
        Text {
            id: notYet
            objectName: "reviewNotYetText"
            width: parent.width
            visible: !form.isLoading && !form.canReview
            text: form.notYetText
            font: AppTextStyle.ts14Reg
            color: AppTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        spacing: 8
        visible: !form.isLoading

        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "reviewCloseButton"
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: form.canReview ? 0 : 16
            type: ButtonType.Text
            text: form.canReview ? "Batal" : "Tutup"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "reviewSendButton"
            visible: form.canReview
            Layout.fillWidth: false
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            type: ButtonType.Text
            text: "Kirim"
            onClicked: {
                form.send()
                dialog.close()
            }
        }
    }
}
