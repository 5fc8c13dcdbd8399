import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// "Isi Token": the member's balance, a voucher code to redeem, and where vouchers are sold.
Page {
    id: page
    objectName: "tokenPage"

    required property TokenController controller
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    background: Rectangle { color: AppTheme.background }

    header: AppBar {
        title: "Isi Token"
        onBackClicked: Navigator.back()
    }

    Connections {
        target: page.controller
        function onVoucherCleared() {
            voucher.text = ""
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - page.bodyWidth) / 2 + page.pad
            y: 24
            width: page.bodyWidth - 2 * page.pad
            spacing: 16

            Text {
                objectName: "tokenBalance"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: "Token TORAVI Anda <b><font color=\"" + AppTheme.primary + "\">"
                      + (page.controller ? page.controller.balanceHtml : "") + "</font></b>"
                font: AppTextStyle.ts16Reg
                color: AppTheme.textStrong
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 150
                source: "image://vector/assets/illustrations/token.svg"
                sourceSize.width: 400
                sourceSize.height: 300
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Text {
                Layout.fillWidth: true
                text: "Tambah Token TORAVI"
                font: AppTextStyle.ts18Bold
                color: AppTheme.textStrong
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                Layout.preferredWidth: Math.min(250, column.width)
                Layout.alignment: Qt.AlignHCenter
                text: "Masukkan kode voucher Anda sekarang dan nikmati buku yang ingin Anda baca."
                font: AppTextStyle.ts12Reg
                color: AppTheme.greyText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            AppTextField {
                id: voucher
                objectName: "voucherField"
                Layout.topMargin: 8
                label: "Kode Voucher"
                onChanged: text => page.controller.onChanged(text)
                onSubmitted: text => {
                    if (text.length > 0)
                        page.controller.redeem()
                }
                onTappedOutside: voucher.clearFocus()
            }
            AppButton {
                objectName: "isiVoucherButton"
                type: ButtonType.Elevated
                text: "Isi Voucher"
                buttonState: page.controller ? page.controller.redeemStatus.state : ButtonState.Disable
                onClicked: page.controller.redeem()
            }
            Text {
                id: howTo
                objectName: "voucherHowTo"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: "Bagaimana cara mendapatkan Voucher?"
                font.family: AppTextStyle.ts12Bold.family
                font.pixelSize: AppTextStyle.ts12Bold.pixelSize
                font.weight: AppTextStyle.ts12Bold.weight
                font.underline: howToArea.containsMouse || howTo.activeFocus
                color: AppTheme.primary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: page.controller.showVoucherInfo()
                Keys.onReturnPressed: page.controller.showVoucherInfo()
                Keys.onSpacePressed: page.controller.showVoucherInfo()
                MouseArea {
                    id: howToArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.controller.showVoucherInfo()
                }
            }
        }
    }
}
