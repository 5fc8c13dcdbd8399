import QtQuick
import QtTest
import Toravi

// The one pull-to-refresh, as the screens use it: a scroller of its own, and the indicator beside
// a list with a top margin. A pull past the threshold asks once for a refresh when let go; a short
// one asks nothing; the arrow shows only while the content is pulled.
Item {
    id: host
    width: 400
    height: 600

    Component {
        id: scrollerComponent
        PullToRefresh {
            readonly property Flickable view: flickable
            anchors.fill: parent
            contentHeight: 2000
            Rectangle { width: 400; height: 2000; color: "white" }
        }
    }

    Component {
        id: listComponent
        Item {
            id: frame
            readonly property Flickable view: list
            signal refreshRequested()
            anchors.fill: parent
            ListView {
                id: list
                anchors.fill: parent
                anchors.topMargin: 50
                topMargin: 8
                boundsBehavior: Flickable.DragOverBounds
                flickableDirection: Flickable.VerticalFlick
                model: 3
                delegate: Rectangle { width: 400; height: 60 }
            }
            PullIndicator {
                flickable: list
                onRefreshRequested: frame.refreshRequested()
            }
        }
    }

    SignalSpy { id: refreshes; signalName: "refreshRequested" }

    TestCase {
        name: "PullToRefresh"
        when: windowShown

        function make(component) {
            const holder = createTemporaryObject(component, host)
            verify(holder)
            refreshes.clear()
            refreshes.target = holder
            return holder
        }

        // Drags the content down by `distance` from near its top and lets go; returns whether
        // the arrow showed meanwhile.
        function pull(holder, distance) {
            const view = holder.view
            const indicator = findChild(holder, "pullIndicator")
            verify(indicator)
            compare(indicator.visible, false)
            let shown = false
            const watch = () => { shown = shown || indicator.visible }
            indicator.visibleChanged.connect(watch)
            mouseDrag(view, view.width / 2, 40, 0, distance, Qt.LeftButton, Qt.NoModifier, 50)
            tryCompare(view, "moving", false)
            indicator.visibleChanged.disconnect(watch)
            compare(indicator.visible, false)
            return shown
        }

        function test_pulls_data() {
            return [
                { tag: "own scroller, short", component: scrollerComponent, distance: 40, asks: 0 },
                { tag: "own scroller, long", component: scrollerComponent, distance: 260, asks: 1 },
                { tag: "beside a list, short", component: listComponent, distance: 40, asks: 0 },
                { tag: "beside a list, long", component: listComponent, distance: 260, asks: 1 },
            ]
        }
        function test_pulls(data) {
            const holder = make(data.component)
            verify(pull(holder, data.distance))
            compare(refreshes.count, data.asks)
        }

        // Scrolling down the content is no pull.
        function test_scrollingDownAsksNothing() {
            const holder = make(scrollerComponent)
            const indicator = findChild(holder, "pullIndicator")
            mouseDrag(holder.view, holder.view.width / 2, 400, 0, -260, Qt.LeftButton,
                      Qt.NoModifier, 50)
            tryCompare(holder.view, "moving", false)
            verify(holder.view.contentY > 0)
            compare(indicator.visible, false)
            compare(refreshes.count, 0)
        }
    }
}
