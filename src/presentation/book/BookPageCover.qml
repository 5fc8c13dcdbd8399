import QtQuick
import Toravi

// The book's cover in a frame of the library colour, or "Sampul Kosong" without one.
Rectangle {
    id: root

    property string sampulId

    radius: 8
    color: AppTheme.primary
    // A soft shadow under the frame.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: parent.radius
        color: AppTheme.cardShadow
    }
    BookCover {
        anchors.fill: parent
        anchors.margins: 3
        sampulId: root.sampulId
    }
}
