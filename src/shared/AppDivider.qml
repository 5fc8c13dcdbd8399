import QtQuick
import Toravi

// A thin light-grey line across the width, centred in the height it is given.
Item {
    implicitWidth: parent ? parent.width : 100
    implicitHeight: 16

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: AppTheme.divider
    }
}
