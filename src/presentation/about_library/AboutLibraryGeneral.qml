import QtQuick
import Toravi

// The library's logo, name and description.
Column {
    id: general

    required property AboutLibraryController controller
    // Width of the window: the logo takes a third of it.
    property real windowWidth: width

    spacing: 8

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        // A third of the window, kept to a sensible size on a wide desktop.
        width: Math.min(general.windowWidth / 3, 200)
        height: width

        AssetImage {
            objectName: "libraryLogo"
            anchors.fill: parent
            address: general.controller.logoUrl
            sourceSize.width: 400
            sourceSize.height: 400
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            mipmap: true
        }
    }
    Text {
        objectName: "libraryName"
        width: general.width
        textFormat: Text.PlainText
        text: general.controller.nama
        font: AppTextStyle.ts24Bold
        color: AppTheme.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "libraryIdLine"
        width: general.width
        text: "ID PERPUSTAKAAN : 2323XXXXXX"
        font: AppTextStyle.ts12Reg
        color: AppTheme.greyText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 8 }
    Text {
        objectName: "libraryDescription"
        width: general.width
        textFormat: Text.PlainText
        text: general.controller.deskripsi
        font: AppTextStyle.ts12Light
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
    }
}
