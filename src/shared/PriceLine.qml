import QtQuick
import QtQuick.Controls.impl
import Toravi

// The coin and the rent price of a book card, in the library colour.
Row {
    id: root

    property string harga

    spacing: 2

    IconImage {
        anchors.verticalCenter: parent.verticalCenter
        source: "image://vector/assets/icons/coin.svg"
        sourceSize.width: 14
        sourceSize.height: 14
        width: 14
        height: 14
        color: AppTheme.primary
    }
    Text {
        objectName: "priceText"
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: CardText.priceText(root.harga)
        font: AppTextStyle.ts10Bold
        color: AppTheme.primary
    }
}
