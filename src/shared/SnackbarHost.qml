import QtQuick
import QtQuick.Controls
import Toravi

// The floating snack bar at the top of the window.
Item {
    id: host
    anchors.fill: parent

    // Soft shadow so the bar reads as floating above the page.
    Rectangle {
        x: bar.x
        y: bar.y + 3
        width: bar.width
        height: bar.height
        radius: bar.radius
        color: AppTheme.snackbarShadow
        visible: bar.visible
    }

    Rectangle {
        id: bar
        objectName: "snackbar"
        readonly property real shownY: 12
        width: Math.min(host.width - 24, 600)
        anchors.horizontalCenter: parent.horizontalCenter
        height: column.implicitHeight + 24
        radius: 8
        color: Snackbar.color
        y: Snackbar.visible ? shownY : -height - 12
        visible: y > -height - 12
        // An alert: a screen reader speaks it when it shows, wherever the focus is.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: CardText.joined([Snackbar.title, Snackbar.message], ". ")
        Behavior on y { NumberAnimation { duration: Snackbar.slideMs; easing.type: Easing.OutCubic } }

        readonly property color textColor: AppTheme.calculateLuminanceOf(Snackbar.color)

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 16
            spacing: 2
            Label {
                objectName: "snackbarTitle"
                width: parent.width
                visible: text.length > 0
                textFormat: Text.PlainText
                text: Snackbar.title
                font: AppTextStyle.ts14Bold
                color: bar.textColor
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "snackbarMessage"
                width: parent.width
                textFormat: Text.PlainText
                text: Snackbar.message
                font: AppTextStyle.ts14Reg
                color: bar.textColor
                wrapMode: Text.Wrap
            }
        }
        MouseArea {
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: "Tutup pesan"
            Accessible.onPressAction: Snackbar.close()
            onClicked: Snackbar.close()
        }
    }
}
