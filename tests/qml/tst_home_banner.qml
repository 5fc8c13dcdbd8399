import QtQuick
import QtTest
import Toravi
import ToraviTest

// The banner carousel's dots, its paging, what pauses it, and the size its pictures are decoded at.
Item {
    id: host
    width: 400
    height: 400

    Component {
        id: carousel
        HomeBanner { width: 360; screenWidth: 400 }
    }
    SignalSpy { id: tapped; signalName: "bannerTapped" }

    TestCase {
        name: "HomeBanner"
        when: windowShown

        function make(ids, props) {
            const p = props || {}
            p.ids = ids
            const b = createTemporaryObject(carousel, host, p)
            verify(b)
            return b
        }
        function dot(banner, i) {
            const d = findChild(banner, "bannerDot" + i)
            verify(d, "bannerDot" + i)
            return d
        }
        function lit(banner) {
            const out = []
            for (let i = 0; findChild(banner, "bannerDot" + i); ++i)
                out.push(Qt.colorEqual(dot(banner, i).color, AppTheme.primary))
            return out
        }

        function test_noBannersShowFourPlaceholdersAllLit() {
            const b = make([])
            compare(lit(b), [true, true, true, true])
            verify(findChild(b, "bannerPage3"))
        }

        function test_dotsFollowTheCurrentBanner() {
            const b = make(["a", "b", "c"])
            compare(lit(b), [true, false, false])
            mouseClick(dot(b, 2))
            tryCompare(b, "position", 2)
            compare(lit(b), [false, false, true])
        }

        function test_aBannerShownTwiceLightsBothDots() {
            const b = make(["a", "b", "a"])
            compare(lit(b), [true, false, true])
            // Its dot leads to its first page.
            b.position = 1
            mouseClick(dot(b, 2))
            tryCompare(b, "position", 0)
        }

        function test_automaticPagingWrapsAround() {
            const b = make(["a", "b"], { autoPlay: true })
            verify(b.autoPlayTimer.running)
            compare(b.autoPlayTimer.interval, 8000)
            b.autoPlayTimer.triggered()
            tryCompare(b, "position", 1)
            b.autoPlayTimer.triggered()
            tryCompare(b, "position", 0)
        }

        function test_pausedUnlessInFrontAndLeftAlone() {
            const b = make(["a", "b"], { autoPlay: false })
            verify(!b.autoPlayTimer.running)
            b.autoPlay = true
            verify(b.autoPlayTimer.running)
            mouseMove(b, b.width / 2, 40)
            tryCompare(b.autoPlayTimer, "running", false)
            mouseMove(host, 5, host.height - 5)
            tryCompare(b.autoPlayTimer, "running", true)
        }

        function test_arrowKeysPage() {
            const b = make(["a", "b", "c"])
            b.forceActiveFocus()
            keyClick(Qt.Key_Right)
            tryCompare(b, "position", 1)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            tryCompare(b, "position", 2)
            keyClick(Qt.Key_Left)
            tryCompare(b, "position", 1)
        }

        // However large the picture the service sends, it is decoded for the place it fills (at
        // twice its size, for sharp screens), never at its own size, not even for a moment.
        function test_aHugeBannerIsDecodedAtTheSizeShown() {
            const id = "huge-banner-" + Date.now()
            verify(HostileWorld.keepPicture(id, 3000, 2000))
            const b = make([id])
            const image = findChild(b, "bannerImage0")
            verify(image)
            let largest = 0
            image.implicitWidthChanged.connect(() => largest = Math.max(largest, image.implicitWidth))
            tryCompare(image, "status", Image.Ready)
            largest = Math.max(largest, image.implicitWidth)
            verify(image.width > 0 && image.height > 0)
            // Cropped to fill: one side fits the place exactly, the other reaches past it.
            const fit = Math.min(image.implicitWidth / (2 * image.width),
                                 image.implicitHeight / (2 * image.height))
            verify(fit <= 1.01, image.implicitWidth + " x " + image.implicitHeight + " for "
                   + image.width + " x " + image.height)
            verify(largest < 3000, "decoded " + largest + " wide at some point")
        }

        function test_tapNamesTheBanner() {
            const b = make(["a", "b", "c"])
            tapped.target = b
            tapped.clear()
            b.position = 1
            const page = findChild(b, "bannerPage1")
            mouseClick(page)
            compare(tapped.count, 1)
            compare(tapped.signalArguments[0][0], 1)
            // A placeholder names no banner.
            const empty = make([])
            tapped.target = empty
            tapped.clear()
            mouseClick(findChild(empty, "bannerPage0"))
            compare(tapped.signalArguments[0][0], -1)
        }
    }
}
