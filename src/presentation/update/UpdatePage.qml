import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// Tells that a newer version of the application is out.
Page {
    id: page
    objectName: "updatePage"

    readonly property real boxWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    readonly property real sidePadding: ResponsiveHelper.getHorizontalPadding(width)

    background: Rectangle { color: AppTheme.background }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(page.boxWidth - 2 * page.sidePadding, 480)
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Item { Layout.preferredHeight: 8 }
            Image {
                objectName: "updateIllustration"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(column.width, 240)
                Layout.preferredHeight: Layout.preferredWidth * 0.75
                source: "qrc:/assets/illustrations/empty.svg"
                sourceSize: Qt.size(480, 360)
                fillMode: Image.PreserveAspectFit
            }
            Text {
                Layout.fillWidth: true
                text: "Versi terbaru dari Velanto TORAVI telah tersedia!"
                font: AppTextStyle.ts16Bold
                color: AppTheme.onSurface
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            AppButton {
                objectName: "perbaruiSekarangButton"
                text: "Perbarui Sekarang"
                focus: true
                onClicked: UpdateNotice.updateNow()
            }
            AppButton {
                objectName: "perbaruiNantiButton"
                type: ButtonType.Outlined
                text: "Perbarui Nanti"
                onClicked: UpdateNotice.updateLater()
            }
            Item { Layout.preferredHeight: 8 }
        }
    }
}
