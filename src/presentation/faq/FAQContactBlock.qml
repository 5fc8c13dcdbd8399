import QtQuick
import Toravi

// A way to reach the support desk: what it is for, and the link that opens the chat.
Column {
    id: block

    property string heading
    property string body
    property string linkText
    property string linkObjectName

    signal contact()

    spacing: 2

    Text {
        width: block.width
        text: block.heading
        font: AppTextStyle.ts12Bold
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        width: block.width
        text: block.body
        font: AppTextStyle.ts12Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
    }
    InfoLink {
        objectName: block.linkObjectName
        text: block.linkText
        onActivated: block.contact()
    }
}
