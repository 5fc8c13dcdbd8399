import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import Toravi

// The member's token balance in a box outlined in the library colour: the library's logo, the
// balance (hidden until the eye is tapped) and the way to top it up.
Rectangle {
    id: root
    objectName: "homeBalance"

    required property HomeController controller

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: AppTheme.white
    border.width: 1
    border.color: AppTheme.primary

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        // The logo in a small circle.
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: AppTheme.white
            border.width: 1
            border.color: AppTheme.divider

            AssetImage {
                objectName: "balanceLogo"
                anchors.centerIn: parent
                width: 30
                height: 30
                address: root.controller ? root.controller.logoUrl : ""
                sourceSize.width: 60
                sourceSize.height: 60
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                text: "Token TORAVI Anda"
                font: AppTextStyle.ts12Reg
                color: AppTheme.greyText
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                IconImage {
                    source: "image://vector/assets/icons/coin.svg"
                    sourceSize.width: 20
                    sourceSize.height: 20
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    color: AppTheme.primary
                }
                Text {
                    objectName: "balanceText"
                    Layout.maximumWidth: row.width * 0.45
                    textFormat: Text.PlainText
                    text: root.controller ? root.controller.balanceText : ""
                    font: AppTextStyle.ts20Bold
                    color: AppTheme.inkDark
                    elide: Text.ElideRight
                }
                Item {
                    objectName: "balanceEye"
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: root.controller && root.controller.isBalanceVisible
                                     ? "Sembunyikan saldo" : "Tampilkan saldo"
                    Accessible.onPressAction: root.controller.toggleBalance()
                    Keys.onReturnPressed: root.controller.toggleBalance()
                    Keys.onSpacePressed: root.controller.toggleBalance()

                    IconImage {
                        anchors.centerIn: parent
                        source: root.controller && root.controller.isBalanceVisible
                                ? "qrc:/assets/icons/ui/eye.svg"
                                : "qrc:/assets/icons/ui/eye-off.svg"
                        sourceSize.width: 20
                        sourceSize.height: 20
                        color: AppTheme.greyText
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: AppTheme.primary
                        visible: parent.activeFocus
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.controller.toggleBalance()
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }

        // "Isi Token": the plus in the library colour above its label.
        Item {
            id: topUp
            objectName: "isiTokenButton"
            Layout.preferredWidth: topUpColumn.implicitWidth + 8
            Layout.preferredHeight: topUpColumn.implicitHeight + 8
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Isi Token"
            Accessible.onPressAction: root.controller.openToken()
            Keys.onReturnPressed: root.controller.openToken()
            Keys.onSpacePressed: root.controller.openToken()

            Column {
                id: topUpColumn
                anchors.centerIn: parent
                spacing: 4
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 28
                    height: 28
                    sourceSize.width: 28
                    sourceSize.height: 28
                    source: HomeIcons.icon("plus-circle", AppTheme.primary)
                }
                Text {
                    text: "Isi Token"
                    font: AppTextStyle.ts12Bold
                    color: AppTheme.inkDark
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: 2
                border.color: AppTheme.primary
                visible: topUp.activeFocus
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.controller.openToken()
            }
        }
    }
}
