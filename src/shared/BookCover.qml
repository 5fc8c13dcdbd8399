import QtQuick
import QtQuick.Controls.impl
import QtQuick.Window
import Toravi

// The picture area of a book card: the cover the computer holds, else the cover from the
// service, or "Sampul Kosong" when the book has none, and the discount ribbon across the
// top-left corner.
Item {
    id: root

    property string sampulId
    // A cover file on this computer; it wins over `sampulId`.
    property string coverFile
    property bool isDiskon: false
    property string ribbonText: "      Diskon"
    property font ribbonFont: AppTextStyle.ts12Bold
    property real ribbonHeight: 22

    readonly property bool hasFile: coverFile.length > 0
    readonly property bool hasCover: hasFile || sampulId.trim().length > 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.coverPlaceholder
    }

    Text {
        objectName: "bookCoverEmpty"
        anchors.centerIn: parent
        width: parent.width - 8
        visible: !root.hasCover
        text: "Sampul Kosong"
        font: AppTextStyle.ts12Reg
        color: CardMetrics.grey
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    // Stands in while the cover loads or when it cannot be loaded.
    IconImage {
        objectName: "bookCoverPlaceholder"
        anchors.centerIn: parent
        visible: root.hasCover && cover.status !== Image.Ready
        source: "qrc:/assets/icons/ui/image.svg"
        sourceSize.width: 28
        sourceSize.height: 28
        color: AppTheme.greyLight
    }

    // The cover is read from the local copy the cover cache keeps; Qt's own loading of http
    // images can put one book's picture on another's card while a grid's delegates come and go.
    CoverSource {
        id: coverSource
        sampulId: root.hasCover && !root.hasFile ? root.sampulId : ""
    }

    Image {
        id: cover
        objectName: "bookCoverImage"
        anchors.fill: parent
        visible: root.hasCover
        source: root.hasFile ? root.coverFile : coverSource.url
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
    }

    Rectangle {
        objectName: "discountRibbon"
        visible: root.isDiskon
        width: 130
        height: root.ribbonHeight
        // Centred on the corner's diagonal so that it cuts the corner off.
        x: 34 - width / 2
        y: 34 - height / 2
        rotation: -45
        antialiasing: true
        color: AppTheme.primary

        Text {
            objectName: "discountRibbonText"
            anchors.centerIn: parent
            text: root.ribbonText
            font: root.ribbonFont
            color: AppTheme.calculateLuminanceOf(AppTheme.primary)
        }
    }
}
