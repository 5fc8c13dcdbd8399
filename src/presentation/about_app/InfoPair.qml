import QtQuick
import Toravi

// A label over its value, as the information screens list their details.
Column {
    id: pair

    property string label
    property string value
    property string valueObjectName

    spacing: 2

    Text {
        width: pair.width
        text: pair.label
        font: AppTextStyle.ts12Light
        color: AppTheme.greyText
        wrapMode: Text.Wrap
    }
    Text {
        objectName: pair.valueObjectName
        width: pair.width
        textFormat: Text.PlainText
        text: pair.value
        font: AppTextStyle.ts14Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }
}
