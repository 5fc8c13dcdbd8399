pragma ComponentBehavior: Bound

import QtQuick
import Toravi

// The banner carousel: the page in the centre at full size, its neighbours smaller, a move to
// the next page every 8 seconds while the screen is in front and nobody touches it (or points
// at it), the dots below and "Lihat Semua". Focused, the arrow keys page through it.
FocusScope {
    id: root
    objectName: "homeBanner"

    property var ids: []
    property real screenWidth: width
    // Whether the automatic paging may run (the screen is the one in front).
    property bool autoPlay: false
    // The page shown, as a continuous position while it moves.
    property real position: 0
    readonly property real pageWidth: width * ResponsiveHelper.responsive(screenWidth, 0.6, 0.8, 0.7)
    readonly property real bannerHeight: ResponsiveHelper.responsive(screenWidth, 250, 150, 200)
    readonly property bool paused: hover.hovered || drag.active || anyPressed
    property bool anyPressed: false
    readonly property alias carousel: carousel
    readonly property alias autoPlayTimer: autoPlayTimer

    // Index in `ids` of the tapped banner.
    signal bannerTapped(int index)
    signal seeAllClicked()

    function moveTo(page, duration, fastOutSlowIn) {
        const target = Math.max(0, Math.min(page, carousel.count - 1))
        move.stop()
        move.to = target
        move.duration = duration
        move.easing.type = fastOutSlowIn ? Easing.BezierSpline : Easing.OutCubic
        move.start()
    }

    // Where a drag that ended at `velocity` leaves the carousel: a quick flick moves one page
    // on, a slow drag stays with the nearest page. It does not wrap around.
    function settle(velocity, from) {
        let target = Math.round(position)
        if (Math.abs(velocity) > 300)
            target = velocity < 0 ? Math.floor(from) + 1 : Math.ceil(from) - 1
        moveTo(target, 300, false)
    }

    implicitHeight: frame.height + 8 + footer.height
    activeFocusOnTab: true

    Keys.onLeftPressed: moveTo(carousel.current - 1, 300, false)
    Keys.onRightPressed: moveTo(carousel.current + 1, 300, false)
    Keys.onReturnPressed: bannerTapped(carousel.bannerIndexOfPage(carousel.current))
    Keys.onEnterPressed: bannerTapped(carousel.bannerIndexOfPage(carousel.current))
    Accessible.role: Accessible.Button
    Accessible.name: "Banner " + (carousel.current + 1) + " dari " + carousel.count
    Accessible.onPressAction: bannerTapped(carousel.bannerIndexOfPage(carousel.current))

    BannerCarousel {
        id: carousel
        ids: root.ids
        current: Math.round(root.position)
        onCountChanged: if (root.position > count - 1) root.position = 0
    }

    NumberAnimation {
        id: move
        target: root
        property: "position"
        // Fast out, slow in.
        easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
    }

    Timer {
        id: autoPlayTimer
        objectName: "bannerAutoPlay"
        interval: 8000
        repeat: true
        running: root.autoPlay && !root.paused && carousel.count > 1
        onTriggered: root.moveTo(carousel.nextPage(), 800, true)
    }

    Item {
        id: frame
        width: parent.width
        height: root.bannerHeight
        clip: true

        Repeater {
            model: carousel.items

            Rectangle {
                id: bannerPage
                required property int index
                readonly property real offset: index - root.position
                objectName: "bannerPage" + index
                width: root.pageWidth
                height: frame.height
                x: (frame.width - width) / 2 + offset * width
                scale: carousel.pageScale(offset)
                visible: Math.abs(offset) * width < (frame.width + width) / 2
                color: AppTheme.bannerBox

                AssetImage {
                    objectName: "bannerImage" + bannerPage.index
                    anchors.fill: parent
                    address: carousel.imageUrl(bannerPage.index)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: true
                    sourceSize.width: Math.ceil(width * 2)
                    sourceSize.height: Math.ceil(height * 2)
                }
                TapHandler {
                    onPressedChanged: root.anyPressed = pressed
                    onTapped: root.bannerTapped(carousel.bannerIndexOfPage(bannerPage.index))
                }
            }
        }

        DragHandler {
            id: drag
            target: null
            yAxis.enabled: false
            property real from: 0
            property real lastVelocity: 0
            onCentroidChanged: if (active) lastVelocity = centroid.velocity.x
            onTranslationChanged: {
                if (active)
                    root.position = Math.max(0, Math.min(from - translation.x / root.pageWidth,
                                                         carousel.count - 1))
            }
            onActiveChanged: {
                if (active) {
                    move.stop()
                    from = root.position
                    lastVelocity = 0
                } else {
                    root.settle(lastVelocity, from)
                }
            }
        }
        HoverHandler { id: hover }

        // Keyboard focus.
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 2
            border.color: AppTheme.primary
            visible: root.activeFocus
        }
    }

    Item {
        id: footer
        anchors.top: frame.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 24

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: carousel.count

                Rectangle {
                    id: dot
                    required property int index
                    objectName: "bannerDot" + index
                    width: 8
                    height: 8
                    radius: 4
                    color: carousel.isDotLit(index, carousel.current) ? AppTheme.primary
                                                                       : AppTheme.greyIcon
                    Accessible.role: Accessible.Button
                    Accessible.name: "Banner " + (dot.index + 1)
                    Accessible.onPressAction: root.moveTo(carousel.pageOfDot(dot.index), 300, false)
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -3
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.moveTo(carousel.pageOfDot(dot.index), 300, false)
                    }
                }
            }
        }

        Text {
            objectName: "bannerSeeAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Lihat Semua"
            font: AppTextStyle.ts12Bold
            color: AppTheme.primary
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: root.seeAllClicked()
                // A text cannot carry the role of a link; the area that takes its clicks does, and
                // takes the keys too.
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: parent.text
                Accessible.onPressAction: root.seeAllClicked()
                Keys.onReturnPressed: root.seeAllClicked()
                Keys.onEnterPressed: root.seeAllClicked()
                Keys.onSpacePressed: root.seeAllClicked()
                // Keyboard focus ring.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 4
                    color: "transparent"
                    border.width: 2
                    border.color: AppTheme.primary
                    visible: parent.activeFocus
                }
            }
        }
    }
}
