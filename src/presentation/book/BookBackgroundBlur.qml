import QtQuick
import Toravi

// The cover once more behind the book, softened: drawn from a very small copy of the picture
// and scaled up smoothly, which blurs it lightly. Nothing when the book has no cover.
Item {
    id: root
    objectName: "bookBackgroundBlur"

    property string sampulId
    readonly property bool hasCover: sampulId.length > 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.primaryContainer
    }
    AssetImage {
        objectName: "bookBackgroundImage"
        anchors.fill: parent
        visible: root.hasCover
        assetId: root.hasCover ? root.sampulId : ""
        sourceSize.width: 24
        sourceSize.height: 36
        fillMode: Image.PreserveAspectCrop
        smooth: true
        asynchronous: true
    }
    // Keeps the cover in front readable over a busy background.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.white
        opacity: 0.25
    }
}
