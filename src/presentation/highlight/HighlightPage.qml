pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Toravi

// "Sorotan": every banner at full width, then the books on promotion; the next page of them
// comes when the list is scrolled to its very end, with a small spinner under the list.
Page {
    id: page
    objectName: "highlightPage"

    required property HomeController controller
    readonly property BookListModel promo: controller ? controller.promoBooks : null
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))
    readonly property real bannerHeight: ResponsiveHelper.responsive(width, 250, 150, 200)
    readonly property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1

    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        height: AppTheme.appBarHeight
        background: Rectangle { color: AppTheme.appBarBackground }
        ToolButton {
            id: backButton
            objectName: "highlightBackButton"
            Accessible.onPressAction: if (enabled) clicked()
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            Accessible.name: "Kembali"
            contentItem: Item {
                IconImage {
                    anchors.centerIn: parent
                    source: "qrc:/assets/icons/ui/arrow-back.svg"
                    sourceSize.width: 24
                    sourceSize.height: 24
                    color: AppTheme.appBarForeground
                }
            }
            onClicked: Navigator.back()
        }
        Label {
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Sorotan"
            font: AppTheme.appBarTitleFont
            color: AppTheme.appBarForeground
        }
    }

    PullToRefresh {
        id: scroller
        objectName: "highlightScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: moreSpinner.visible ? moreSpinner.top : parent.bottom
        contentHeight: body.implicitHeight + 32
        onRefreshRequested: page.controller.onInit()
        onScrolled: (offset, maxOffset) => page.controller.loadMorePromo(offset, maxOffset)

        Column {
            id: body
            x: (scroller.width - page.bodyWidth) / 2 + page.pad
            y: 16
            width: page.bodyWidth - 2 * page.pad
            spacing: 16

            Repeater {
                model: page.controller ? page.controller.bannerIds : []

                Rectangle {
                    id: banner
                    required property int index
                    required property string modelData
                    objectName: "highlightBanner" + index
                    width: body.width
                    height: page.bannerHeight
                    color: AppTheme.bannerBox

                    AssetImage {
                        anchors.fill: parent
                        assetId: banner.modelData
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: Math.ceil(width * 2)
                        sourceSize.height: Math.ceil(height * 2)
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.controller.showLargeBanner(banner.index)
                    }
                }
            }

            Text {
                text: "Buku yang sedang promo"
                font: AppTextStyle.ts16Bold
                color: AppTheme.inkDark
            }

            EmptyList {
                objectName: "promoEmpty"
                width: body.width
                visible: page.promo === null || page.promo.loading || page.promo.empty
                text: "Tidak ada buku yang sedang promo"
            }

            HomeBookGrid {
                width: body.width
                books: page.promo
                screenWidth: page.width
                visible: page.promo !== null && !page.promo.loading && !page.promo.empty
                onBookClicked: entry => page.controller.openBook(entry)
            }
        }
    }

    Spinner {
        id: moreSpinner
        objectName: "promoLoadingMore"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        visible: page.controller !== null && page.controller.isLoadingMore
        color: AppTheme.primary
    }

    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: page.isCurrentRoute
        onActivated: Navigator.back()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.isCurrentRoute
        onActivated: page.controller.onInit()
    }
}
