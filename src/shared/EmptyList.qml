import QtQuick
import Toravi

// What a list shows when it has nothing: the empty picture and a short text below.
Column {
    id: root

    property string text
    property int textAlign: Text.AlignHCenter

    width: parent ? parent.width : 240
    spacing: 8
    topPadding: 8
    bottomPadding: 8

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, 160)
        height: width * 0.75
        source: "image://vector/assets/illustrations/empty.svg"
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Text {
        objectName: "emptyListText"
        width: root.width
        textFormat: Text.PlainText
        text: root.text
        // A plain text is not read out on its own in Qt 6.4.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: AppTextStyle.ts10Reg
        color: AppTheme.textMedium
        horizontalAlignment: root.textAlign
        wrapMode: Text.Wrap
    }
}
