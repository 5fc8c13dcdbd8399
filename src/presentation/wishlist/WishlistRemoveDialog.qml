import QtQuick
import QtQuick.Layouts
import Toravi

// The question before a book leaves the wishlist. Only "Hapus" says yes; closing the dialog in
// any other way says no.
AppDialog {
    id: dialog
    objectName: "wishlistRemoveDialog"

    required property WishlistController controller

    padding: 24
    background: Rectangle {
        color: AppTheme.white
        radius: 16
    }
    onClosed: if (dialog.controller) dialog.controller.answerRemoval(false)
    // Also when the dialog goes with its route without closing first.
    Component.onDestruction: if (dialog.controller) dialog.controller.answerRemoval(false)

    ColumnLayout {
        width: parent.width
        spacing: 12

        Text {
            objectName: "wishlistRemoveQuestion"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            textFormat: Text.StyledText
            text: "Apakah Anda yakin untuk menghapus <b>\"" + dialog.controller.pendingTitleHtml
                  + "\"</b> dari Wishlist?"
            font: AppTextStyle.ts14Reg
            color: AppTheme.textStrong
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        AppButton {
            objectName: "wishlistRemoveYes"
            type: ButtonType.Elevated
            text: "Hapus"
            focus: true
            onClicked: {
                dialog.controller.answerRemoval(true)
                Navigator.dismissTop()
            }
        }
        AppButton {
            objectName: "wishlistRemoveNo"
            type: ButtonType.Outlined
            text: "Batal"
            onClicked: {
                dialog.controller.answerRemoval(false)
                Navigator.dismissTop()
            }
        }
    }
}
