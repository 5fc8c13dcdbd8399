pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Where vouchers can be bought: the member's own library first, then the service's places.
AppSheet {
    id: sheet
    objectName: "tokenInfoSheet"
    heightFactor: 0.75

    required property TokenController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: "Anda bisa mendapatkan Voucher Token TORAVI melalui beberapa platform dibawah"
            font: AppTextStyle.ts14Bold
            color: AppTheme.textStrong
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        ListView {
            id: list
            objectName: "tokenInfoList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.controller ? sheet.controller.placeList : null
            ScrollBar.vertical: ScrollBar {}
            delegate: TokenInfoCard {
                id: card
                required property int index
                // The row's roles: "name", "link" and "logoUrl".
                required property var model
                objectName: "tokenInfoCard" + card.index
                width: list.width
                name: card.model.name
                logoUrl: card.model.logoUrl
                onClicked: sheet.controller.openPlace(card.index)
            }
        }

        AppButton {
            objectName: "tokenInfoBatal"
            type: ButtonType.Outlined
            text: "Batal"
            onClicked: sheet.controller.closeVoucherInfo()
        }
    }
}
