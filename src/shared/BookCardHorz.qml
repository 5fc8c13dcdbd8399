import QtQuick
import Toravi

// The horizontal card of the search results: cover on the left, the texts on the right.
Item {
    id: root

    property string sampulId
    property string judul
    property string penulis
    property string harga
    property var jumlah
    property bool isDiskon: false

    signal clicked()

    width: parent ? parent.width : 360
    height: CardMetrics.horzCardHeight
    activeFocusOnTab: true
    clip: true

    Accessible.role: Accessible.Button
    Accessible.name: judul
    Accessible.onPressAction: root.clicked()

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    Rectangle {
        id: card
        anchors.fill: parent
        radius: CardMetrics.radius
        color: AppTheme.white
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? AppTheme.primary : CardMetrics.cardBorder
    }

    // Touch ripple from the point of the press.
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            id: ripple
            property real cx: 0
            property real cy: 0
            x: cx - width / 2
            y: cy - height / 2
            width: 0
            height: width
            radius: width / 2
            color: AppTheme.primary
            opacity: 0
        }
    }
    ParallelAnimation {
        id: rippleAnimation
        NumberAnimation {
            target: ripple
            property: "width"
            from: 0
            to: Math.hypot(root.width, root.height) * 2
            duration: 350
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: ripple
            property: "opacity"
            from: 0.16
            to: 0
            duration: 450
        }
    }

    MouseArea {
        id: mouse
        objectName: "bookCardHorzArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            ripple.cx = mouse.x
            ripple.cy = mouse.y
            rippleAnimation.restart()
        }
        onClicked: root.clicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: AppTheme.primary
        opacity: mouse.containsMouse ? 0.04 : 0
    }

    BookCover {
        id: cover
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 6
        width: CardMetrics.horzCoverWidth
        sampulId: root.sampulId
        isDiskon: root.isDiskon
        ribbonText: "     Diskon"
        ribbonFont: AppTextStyle.ts10Bold
        ribbonHeight: 18
    }

    Column {
        anchors.left: cover.right
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "bookCardHorzTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: CardText.orDash(root.judul)
            font: AppTextStyle.ts14Bold
            color: AppTheme.textStrong
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "bookCardHorzAuthor"
            width: parent.width
            textFormat: Text.PlainText
            text: CardText.orDash(root.penulis)
            font: AppTextStyle.ts14Light
            color: AppTheme.textMedium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            spacing: 8
            Text {
                objectName: "bookCardHorzAvailable"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: CardText.availableText(root.jumlah)
                font: AppTextStyle.ts10Reg
                color: CardMetrics.grey
            }
            PriceLine {
                anchors.verticalCenter: parent.verticalCenter
                harga: root.harga
            }
        }
    }
}
