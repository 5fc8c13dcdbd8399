pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Toravi

// The frame a signed-in member lives in: four tabs, each with a stack of its own, and the tab
// bar at the foot. Screens opened by a route cover the whole frame, tab bar included.
Page {
    id: page
    objectName: "homeFramePage"

    required property HomeFrameController controller
    readonly property HomeController home: controller ? controller.home : null
    readonly property ProfileController profile: controller ? controller.profile : null
    // The page's own record of the selected tab; it decides the colours of the tab items.
    property int selectedIndex: 0
    readonly property int currentTab: home ? home.tabIndex : 0
    // On top of the route stack, with no dialog or sheet over it.
    readonly property bool isCurrentRoute: visible && Navigator.topPageIndex === Navigator.depth - 1
    readonly property var stacks: [homeStack, wishlistStack, collectionStack, profileStack]
    onCurrentTabChanged: {
        if (currentTab === 2 && collectionLoader.status === Loader.Null && controller)
            collectionLoader.setSource(Qt.resolvedUrl("../collection/CollectionPage.qml"),
                                       { controller: controller.collection })
    }

    function onItemSelected(index) {
        selectedIndex = index
    }

    // A tab chosen on the bar or by its shortcut. Choosing the tab that shows takes its own
    // stack back to its first screen.
    function selectTab(index) {
        if (!home)
            return
        if (index === home.tabIndex) {
            const stack = stacks[index]
            if (stack.depth > 1)
                stack.pop(null)
        } else {
            home.tabIndex = index
        }
        onItemSelected(home.tabIndex)
    }

    function swipeEnded(velocity) {
        if (!home)
            return
        home.tabIndex = controller.tabAfterSwipe(home.tabIndex, velocity)
        onItemSelected(home.tabIndex)
    }

    function goBack() {
        const stack = stacks[currentTab]
        switch (controller.backStep(currentTab, stack.depth > 1)) {
        case HomeFrameController.RouteBack:
            Navigator.back()
            break
        case HomeFrameController.PopTab:
            stack.pop()
            break
        default:
            selectTab(0)
        }
    }

    background: Rectangle { color: AppTheme.background }

    Item {
        id: tabs
        objectName: "homeFrameTabs"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: tabBar.visible ? tabBar.top : parent.bottom

        HomeFrameTab {
            index: 0
            currentTab: page.currentTab
            StackView {
                id: homeStack
                objectName: "homeTabStack"
                anchors.fill: parent
                initialItem: HomePage {
                    controller: page.home
                    // Kept as the frame's own tab, never covered by a route of its own.
                    isCurrentRoute: page.isCurrentRoute && page.currentTab === 0
                }
            }
        }
        HomeFrameTab {
            index: 1
            currentTab: page.currentTab
            StackView {
                id: wishlistStack
                objectName: "wishlistTabStack"
                anchors.fill: parent
                initialItem: WishlistPage { controller: page.controller ? page.controller.wishlist : null }
            }
        }
        HomeFrameTab {
            index: 2
            currentTab: page.currentTab
            StackView {
                id: collectionStack
                objectName: "collectionTabStack"
                anchors.fill: parent
                // The collection is made (and loads) the first time its tab shows.
                initialItem: Loader {
                    id: collectionLoader
                    objectName: "collectionTabLoader"
                }
            }
        }
        HomeFrameTab {
            index: 3
            currentTab: page.currentTab
            StackView {
                id: profileStack
                objectName: "profileTabStack"
                anchors.fill: parent
                initialItem: ProfilePage { controller: page.profile }
            }
        }

        // A horizontal drag anywhere on the frame moves one tab by the direction it ended in.
        // Lists that scroll sideways have handlers of their own and keep their drags.
        DragHandler {
            id: swipe
            objectName: "tabSwipe"
            target: null
            yAxis.enabled: false
            property real lastVelocity: 0
            onCentroidChanged: if (active) lastVelocity = centroid.velocity.x
            onActiveChanged: {
                if (active) {
                    lastVelocity = 0
                } else {
                    page.swipeEnded(lastVelocity)
                }
            }
        }
    }

    HomeFrameTabBar {
        id: tabBar
        objectName: "homeFrameTabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Out of the way while an on-screen keyboard is up.
        visible: !(page.controller && page.controller.keyboardShown)
        labels: page.controller ? page.controller.tabLabels : []
        icons: page.controller ? page.controller.tabIcons : []
        selectedIndex: page.selectedIndex
        itemsShown: page.home !== null && page.home.hasLibrary
        onTabClicked: index => page.selectTab(index)
    }

    // The mouse's back button, over the whole frame; other buttons pass through.
    MouseArea {
        anchors.fill: parent
        z: 100
        acceptedButtons: Qt.BackButton
        enabled: page.isCurrentRoute
        onClicked: page.goBack()
    }

    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: page.isCurrentRoute
        onActivated: page.goBack()
    }
    Shortcut {
        sequence: "Ctrl+1"
        enabled: page.isCurrentRoute
        onActivated: page.selectTab(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        enabled: page.isCurrentRoute
        onActivated: page.selectTab(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        enabled: page.isCurrentRoute
        onActivated: page.selectTab(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        enabled: page.isCurrentRoute
        onActivated: page.selectTab(3)
    }
}
