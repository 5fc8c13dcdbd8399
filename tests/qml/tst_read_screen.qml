pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Toravi
import ToraviTest

// The reader screen with the real reader controller over a three-page book: tap zones and full
// screen, keys, the search toolbar, the go-to-page dialog, and what a sample hides.
Item {
    id: host
    width: 800
    height: 900

    Component { id: readController; ReadController {} }
    Component {
        id: screen
        ReaderScreen {
            width: host.width
            height: host.height
            appBar: ReadAppBar { controller: host.current }
        }
    }
    Component { id: goToPage; ReadGoToPage {} }
    Component { id: accessEndedDialog; ReadAccessEndedDialog {} }

    property ReadController current: null

    TestCase {
        name: "ReadScreen"
        when: windowShown

        readonly property string book: Fixtures.kancilPdf

        function make() {
            host.current = createTemporaryObject(readController, host)
            verify(host.current)
            verify(host.current.viewer.setSource(book))
            const s = createTemporaryObject(screen, host, { controller: host.current })
            verify(s)
            s.forceActiveFocus()
            tryVerify(() => findChild(s, "pdfPage1") !== null)
            return s
        }
        function pageText(s) { return findChild(s, "currentPageText").text }

        function test_tapZonesAndFullScreen() {
            const s = make()
            const body = findChild(s, "readerBody")
            compare(findChild(s, "readAppBar").height, 56)
            mouseClick(body, body.width * 0.9, body.height / 2)
            verify(host.current.modes.isFullScreen)
            tryCompare(findChild(s, "readAppBar"), "height", 0)
            tryCompare(findChild(s, "readBottomBar"), "height", 0)
            verify(!s.headerItem)
            compare(host.current.currentPage, 1)
            mouseClick(body, body.width * 0.9, body.height / 2)
            compare(host.current.currentPage, 2)
            mouseClick(body, body.width * 0.1, body.height / 2)
            compare(host.current.currentPage, 1)
            mouseClick(body, body.width * 0.5, body.height / 2)
            verify(!host.current.modes.isFullScreen)
            tryCompare(findChild(s, "readAppBar"), "height", 56)
            compare(s.headerItem.objectName, "readHeader")
        }

        function test_keysTurnPagesAndLeaveModes() {
            const s = make()
            keyClick(Qt.Key_Right)
            compare(pageText(s), "2")
            keyClick(Qt.Key_PageDown)
            compare(pageText(s), "3")
            keyClick(Qt.Key_Right)
            compare(pageText(s), "3")
            keyClick(Qt.Key_Home)
            compare(pageText(s), "1")
            keyClick(Qt.Key_End)
            compare(pageText(s), "3")
            keyClick(Qt.Key_F11)
            verify(host.current.modes.isFullScreen)
            keyClick(Qt.Key_Escape)
            verify(!host.current.modes.isFullScreen)
        }

        // Where a page shows in its view: its top relative to the view's top.
        function topIn(page, view) { return page.mapToItem(view, 0, 0).y }

        // "Gulir Terus": the wheel scrolls the pages under each other and the counter follows the
        // page covering most of the view; a turn key scrolls to the next page's top.
        function test_scrolledPagesMoveTheCounter() {
            const s = make()
            const view = findChild(s, "pdfView")
            keyClick(Qt.Key_3, Qt.ControlModifier)
            verify(host.current.view.isContinuous)
            const scroll = findChild(s, "pdfScroll")
            tryVerify(() => scroll.visible && scroll.count === 3)
            tryVerify(() => findChild(scroll, "pdfPage1") !== null)
            waitForRendering(s)
            const first = findChild(scroll, "pdfPage1")
            compare(first.width, view.width)
            verify(first.height > view.height)
            compare(pageText(s), "1")

            mouseWheel(view, view.width / 2, view.height / 2, 0, -120)
            tryVerify(() => scroll.contentY > scroll.originY)
            compare(pageText(s), "1")
            for (let i = 0; i < 40 && pageText(s) === "1"; ++i)
                mouseWheel(view, view.width / 2, view.height / 2, 0, -120)
            compare(pageText(s), "2")
            const second = findChild(scroll, "pdfPage2")
            const top = topIn(second, scroll)
            verify(Math.min(scroll.height, top + second.height) - Math.max(0, top)
                   > scroll.height / 2)

            keyClick(Qt.Key_PageDown)
            compare(pageText(s), "3")
            tryVerify(() => Math.abs(topIn(findChild(scroll, "pdfPage3"), scroll)) < 1)
            // The counter stays with the page the view was moved to.
            waitForRendering(s)
            compare(pageText(s), "3")
            keyClick(Qt.Key_Home)
            compare(pageText(s), "1")
            tryVerify(() => Math.abs(topIn(findChild(scroll, "pdfPage1"), scroll)) < 1)

            // Back to one page at a time, on the page that was on screen.
            keyClick(Qt.Key_Right)
            compare(pageText(s), "2")
            keyClick(Qt.Key_1, Qt.ControlModifier)
            const pages = findChild(s, "pdfPages")
            tryVerify(() => pages.visible && pages.count === 3)
            waitForRendering(s)
            compare(pageText(s), "2")
            compare(pages.currentIndex, 1)
        }

        // "Lebar Layar": the page fills the width; the turn keys scroll it down, then turn to the
        // next page's top, and back past the top to the end of the page before.
        function test_fitWidthTurnsAtThePageEnd() {
            const s = make()
            const view = findChild(s, "pdfView")
            keyClick(Qt.Key_2, Qt.ControlModifier)
            verify(host.current.view.isFitWidth)
            const first = findChild(s, "pdfPage1")
            tryCompare(first, "width", view.width)
            verify(first.height > view.height)
            compare(first.y, 0)
            keyClick(Qt.Key_PageDown)
            compare(pageText(s), "1")
            verify(first.y < 0)
            for (let i = 0; i < 10 && pageText(s) === "1"; ++i)
                keyClick(Qt.Key_Space)
            compare(pageText(s), "2")
            tryVerify(() => findChild(s, "pdfPage2") !== null)
            compare(findChild(s, "pdfPage2").y, 0)
            keyClick(Qt.Key_PageUp)
            compare(pageText(s), "1")
            compare(first.y + first.height, view.height)

            // Zoomed around the pointer: the point under it stays.
            keyClick(Qt.Key_0, Qt.ControlModifier)
            // The turn back has moved the pages once the view has drawn them.
            tryVerify(() => Math.abs(first.mapToItem(view, 0, 0).x) < 1)
            const px = view.width * 0.75
            const py = view.height * 0.5
            const before = view.mapToItem(first, px, py)
            mouseWheel(view, px, py, 0, 120, Qt.NoButton, Qt.ControlModifier)
            compare(host.current.viewer.zoom, 1.25)
            const after = view.mapToItem(first, px, py)
            fuzzyCompare(after.x / first.width, before.x / (first.width / 1.25), 0.002)
            fuzzyCompare(after.y / first.height, before.y / (first.height / 1.25), 0.002)
            keyClick(Qt.Key_0, Qt.ControlModifier)
            compare(host.current.viewer.zoom, 1)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            verify(host.current.view.isSinglePage)
        }

        function test_searchToolbarShowsMatches() {
            const s = make()
            keyClick(Qt.Key_F, Qt.ControlModifier)
            verify(host.current.modes.isSearching)
            verify(s.toolbar)
            const field = findChild(s.toolbar, "searchQueryField")
            verify(field)
            tryVerify(() => field.activeFocus)
            keyClick("k"); keyClick("a"); keyClick("n"); keyClick("c"); keyClick("i"); keyClick("l")
            keyClick(Qt.Key_Return)
            tryCompare(findChild(s.toolbar, "searchMatchText"), "text", "1 / 4")
            tryVerify(() => findChild(s, "currentMatch") !== null)
            keyClick(Qt.Key_F3)
            compare(findChild(s.toolbar, "searchMatchText").text, "2 / 4")
            mouseClick(findChild(s.toolbar, "searchNextButton"))
            compare(findChild(s.toolbar, "searchMatchText").text, "3 / 4")
            compare(pageText(s), "2")
            keyClick(Qt.Key_F3, Qt.ShiftModifier)
            compare(findChild(s.toolbar, "searchMatchText").text, "2 / 4")
            compare(pageText(s), "1")
            // A word that is not there covers the page.
            mouseClick(findChild(s.toolbar, "searchClearButton"))
            keyClick("z"); keyClick("z")
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(s, "noSearchResultPanel").visible)
            keyClick(Qt.Key_Escape)
            verify(!host.current.modes.isSearching)
            verify(!findChild(s, "noSearchResultPanel").visible)
            compare(s.headerItem.objectName, "readHeader")
        }

        function test_accessEndedDialogSaysSoAndOffersToClose() {
            const s = make()
            // A book whose access has not ended names no end in its header.
            verify(!findChild(s.headerItem, "readAccessEnded").visible)
            const d = createTemporaryObject(accessEndedDialog, host, { controller: host.current })
            verify(d)
            d.open()
            tryCompare(d, "opened", true)
            compare(findChild(d, "readAccessEndedTitle").text, "Masa pinjam habis")
            verify(findChild(d, "readAccessEndedText").text.length > 0)
            verify(findChild(d, "readAccessEndedButton").visible)
            // Escape does not take it away: only its button answers it.
            keyClick(Qt.Key_Escape)
            verify(d.opened)
        }

        function test_goToPageKeepsWithinTheBook() {
            make()
            const d = createTemporaryObject(goToPage, host, { controller: host.current })
            verify(d)
            const field = findChild(d, "goToPageField")
            tryVerify(() => findChild(field, "textFieldInput").activeFocus)
            keyClick("9")
            compare(findChild(field, "textFieldInput").text, "3")
            compare(host.current.goToPage.text, "3")
            mouseClick(findChild(d, "goToPageCari"))
            compare(host.current.currentPage, 3)
        }

        // Alt+Left / Alt+Right go across jumps only; the arrow alone still turns the page.
        function test_altArrowsGoBackAndForwardAcrossJumps() {
            const s = make()
            keyClick(Qt.Key_Right)
            compare(pageText(s), "2")
            keyClick(Qt.Key_Left, Qt.AltModifier)
            compare(pageText(s), "2")
            host.current.jumps.jumpTo(3)
            compare(pageText(s), "3")
            keyClick(Qt.Key_Left, Qt.AltModifier)
            compare(pageText(s), "2")
            keyClick(Qt.Key_Right, Qt.AltModifier)
            compare(pageText(s), "3")
            keyClick(Qt.Key_Left)
            compare(pageText(s), "2")
        }

        // Ctrl+M goes through night, sepia and back to the day; the bars follow.
        function test_ctrlMChangesTheColours() {
            const s = make()
            const bar = findChild(s, "readAppBar")
            const day = bar.color
            keyClick(Qt.Key_M, Qt.ControlModifier)
            verify(host.current.look.isNight)
            verify(Qt.colorEqual(bar.color, host.current.look.chrome))
            verify(Qt.colorEqual(findChild(s, "readBottomBar").color, host.current.look.chrome))
            keyClick(Qt.Key_M, Qt.ControlModifier)
            verify(host.current.look.isSepia)
            keyClick(Qt.Key_M, Qt.ControlModifier)
            verify(host.current.look.isDay)
            verify(Qt.colorEqual(bar.color, day))
        }

        // The contents open from the menu; a book without them says so; Escape closes them and
        // the keys turn pages again.
        function test_contentsOpenFromTheMenuAndCloseWithEscape() {
            const s = make()
            mouseClick(findChild(s, "readMenuButton"))
            const menu = findChild(s, "readMenu")
            tryVerify(() => menu.opened)
            const item = findChild(s, "menuContents")
            compare(item.text, "Daftar Isi")
            item.triggered()
            menu.close()
            tryVerify(() => host.current.contents.isOpen)
            compare(host.current.contents.count, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !host.current.contents.isOpen)
            s.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(pageText(s), "2")
        }

        function test_menuOffersTheTools() {
            const s = make()
            verify(findChild(s, "readSearchButton").visible)
            mouseClick(findChild(s, "readMenuButton"))
            const menu = findChild(s, "readMenu")
            tryVerify(() => menu.opened)
            verify(findChild(s, "menuGoToPage"))
            verify(findChild(s, "menuReview").visible)
            // "Bacakan" only where the computer can speak (on a machine without a speech
            // engine: hidden, taking no room).
            const aloud = findChild(s, "menuReadAloud")
            verify(aloud)
            compare(aloud.visible, host.current.readAloud.available)
            if (!host.current.readAloud.available)
                compare(aloud.height, 0)
            menu.close()
        }

        // The page as a screen reader finds it in the whole screen: described by its own text,
        // which follows the page turn.
        function test_thePageIsDescribedByItsText() {
            const s = make()
            const page = findChild(s, "pdfTapLayer")
            const loading = "Teks halaman sedang dimuat"
            tryVerify(() => page.Accessible.description.length > 0
                      && page.Accessible.description !== loading)
            const first = page.Accessible.description
            compare(first, host.current.pageText.description)
            host.current.viewer.nextPage()
            tryVerify(() => page.Accessible.description !== first
                      && page.Accessible.description !== loading)
            compare(page.Accessible.description, host.current.pageText.description)
        }
    }
}
