pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Toravi

// The home screen: the library with its switch, the banners, the token balance, the
// categories, the recommendations and the first books of the catalogue. Nothing of it shows
// until the library is known; it then fades in.
Page {
    id: page
    objectName: "homePage"

    required property HomeController controller
    // Whether this screen is what the member looks at; the banners page on their own only then.
    property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1
    readonly property bool shown: controller !== null && controller.hasLibrary
    readonly property real pad: ResponsiveHelper.getHorizontalPadding(width)
    readonly property real bodyWidth: Math.min(width, ResponsiveHelper.getMaxContentWidth(width))

    function refresh() {
        if (controller)
            controller.refreshAll()
    }

    background: Rectangle { color: AppTheme.background }

    header: HomeAppBar {
        controller: page.controller
        screenWidth: page.width
        opacity: page.shown ? 1 : 0
        enabled: page.shown
        Behavior on opacity { NumberAnimation { duration: 100 } }
    }

    PullToRefresh {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        opacity: page.shown ? 1 : 0
        enabled: page.shown
        onRefreshRequested: page.refresh()
        Behavior on opacity { NumberAnimation { duration: 100 } }

        ColumnLayout {
            id: body
            x: (scroller.width - page.bodyWidth) / 2 + page.pad
            y: 16
            width: page.bodyWidth - 2 * page.pad
            spacing: 20
            visible: page.shown

            HomeBanner {
                Layout.fillWidth: true
                ids: page.controller ? page.controller.bannerIds : []
                screenWidth: page.width
                autoPlay: page.isCurrentRoute && page.shown
                onBannerTapped: index => page.controller.showLargeBanner(index)
                onSeeAllClicked: page.controller.openHighlight()
            }
            HomeBalance {
                Layout.fillWidth: true
                controller: page.controller
            }
            HomeCategories {
                Layout.fillWidth: true
                controller: page.controller
                screenWidth: page.width
            }
            HomeRecommendation {
                Layout.fillWidth: true
                controller: page.controller
                screenWidth: page.width
            }
            HomeAllBooks {
                Layout.fillWidth: true
                controller: page.controller
                screenWidth: page.width
            }
        }
    }

    // While the library is on its way the screen is empty; say that something is happening,
    // and offer another try when the library could not be fetched.
    Spinner {
        objectName: "homeLoading"
        anchors.centerIn: parent
        visible: page.controller !== null && !page.controller.hasLibrary
                 && !page.controller.libraryFailed
        color: AppTheme.primary
    }
    AppButton {
        objectName: "homeRetryButton"
        anchors.centerIn: parent
        width: 200
        visible: page.controller !== null && page.controller.libraryFailed
        type: ButtonType.Text
        text: "Muat Ulang"
        onClicked: page.refresh()
    }

    KeepFocusInView {
        flickable: scroller.flickable
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.isCurrentRoute
        onActivated: page.refresh()
    }
}
