import QtQuick
import QtQuick.Controls.impl
import Toravi

// One question of the help screen. The question shows always, its answer only while it is open;
// a tap (or Enter, Space) asks to open or close it.
Rectangle {
    id: card

    property string pertanyaan
    property string jawaban
    property bool isOpen: false

    signal toggled()

    implicitHeight: content.implicitHeight + 16
    radius: 8
    color: isOpen ? Qt.rgba(AppTheme.primaryContainer.r, AppTheme.primaryContainer.g,
                            AppTheme.primaryContainer.b, 0.25)
                  : "transparent"
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: pertanyaan
    Accessible.description: isOpen ? jawaban : ""
    Accessible.onPressAction: card.toggled()

    Keys.onReturnPressed: card.toggled()
    Keys.onEnterPressed: card.toggled()
    Keys.onSpacePressed: card.toggled()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.toggled()
    }

    Column {
        id: content
        x: 8
        y: 8
        width: card.width - 16
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(question.implicitHeight, arrow.height)

            Text {
                id: question
                objectName: "faqQuestion"
                anchors.left: parent.left
                anchors.right: arrow.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: card.pertanyaan
                font: AppTextStyle.ts12Bold
                color: AppTheme.primary
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignJustify
            }
            IconImage {
                id: arrow
                objectName: "faqArrow"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize.width: 16
                sourceSize.height: 16
                source: card.isOpen ? "qrc:/assets/icons/ui/chevron-up.svg"
                                    : "qrc:/assets/icons/ui/chevron-down.svg"
                color: AppTheme.primary
            }
        }
        Text {
            objectName: "faqAnswer"
            width: parent.width
            visible: card.isOpen
            textFormat: Text.PlainText
            text: card.jawaban
            font: AppTextStyle.ts12Light
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
        }
    }

    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: card.activeFocus
    }
}
