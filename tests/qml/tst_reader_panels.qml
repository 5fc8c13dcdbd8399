pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Toravi
import ToraviTest

// The reader's panels over a three-page book with the real reader controller: the search's hits
// as a list beside the page, and the page thumbnails, both driven by mouse and keyboard.
Item {
    id: host
    width: 1280
    height: 800

    Component { id: readController; ReadController {} }
    Component {
        id: screen
        ReaderScreen {
            width: host.width
            height: host.height
            appBar: ReadAppBar { controller: host.current }
        }
    }

    property ReadController current: null

    TestCase {
        name: "ReaderPanels"
        when: windowShown

        function make(pdf) {
            host.current = createTemporaryObject(readController, host)
            verify(host.current)
            verify(host.current.viewer.setSource(pdf || Fixtures.kancilPdf))
            const s = createTemporaryObject(screen, host, { controller: host.current })
            verify(s)
            s.forceActiveFocus()
            tryVerify(() => findChild(s, "pdfPage1") !== null)
            return s
        }
        function pageText(s) { return findChild(s, "currentPageText").text }
        function search(s, word) {
            keyClick(Qt.Key_F, Qt.ControlModifier)
            const field = findChild(s.toolbar, "searchQueryField")
            tryVerify(() => field.activeFocus)
            for (const c of word)
                keyClick(c)
            keyClick(Qt.Key_Return)
        }

        // The button shows with the first hit; the toolbar lays it out on the next frame.
        function clickHitsButton(s) {
            const button = findChild(s.toolbar, "searchHitsButton")
            tryVerify(() => button.visible && button.width > 0)
            waitForRendering(s)
            mouseClick(button)
        }

        function test_hitsListShowsEachHitAndJumps() {
            const s = make()
            search(s, "kancil")
            tryCompare(findChild(s.toolbar, "searchMatchText"), "text", "1 / 4")
            const panel = findChild(s, "searchHitsPanel")
            verify(!panel.visible)
            clickHitsButton(s)
            tryVerify(() => panel.visible)
            const count = findChild(panel, "searchHitsCount")
            tryCompare(count, "text", "4 hasil")
            compare(count.Accessible.role, Accessible.StatusBar)
            const list = findChild(panel, "searchHitsList")
            tryCompare(list, "count", 4)
            tryVerify(() => list.activeFocus)
            const first = findChild(panel, "searchHit0")
            verify(first.snippet.indexOf("<b>") >= 0)
            verify(first.Accessible.name.startsWith("Halaman 1: "))

            // Keys: down to the last hit and Enter shows it.
            keyClick(Qt.Key_Down); keyClick(Qt.Key_Down); keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(findChild(s.toolbar, "searchMatchText").text, "4 / 4")
            compare(findChild(panel, "searchHit3").pageText, "Halaman " + pageText(s))
            // A click on a row shows its hit.
            mouseClick(findChild(panel, "searchHit1"))
            compare(findChild(s.toolbar, "searchMatchText").text, "2 / 4")
            compare(list.currentIndex, 1)

            // Escape closes the list and keeps the search.
            keyClick(Qt.Key_Escape)
            verify(!panel.visible)
            verify(host.current.modes.isSearching)
            compare(findChild(s.toolbar, "searchMatchText").text, "2 / 4")
            // Leaving the search closes the list for good.
            clickHitsButton(s)
            tryVerify(() => panel.visible)
            mouseClick(findChild(s.toolbar, "searchBackButton"))
            verify(!host.current.modes.isSearching)
            verify(!host.current.panels.hitsOpen)

            // The next search of the book starts from the last words, ready to be typed over.
            keyClick(Qt.Key_F, Qt.ControlModifier)
            const field = findChild(s.toolbar, "searchQueryField")
            tryVerify(() => field.activeFocus)
            compare(field.text, "kancil")
            compare(field.selectedText, "kancil")
            keyClick("b")
            compare(field.text, "b")
        }

        function test_thumbnailsShowThePagesAndJump() {
            const s = make()
            mouseClick(findChild(s, "readMenuButton"))
            const menu = findChild(s, "readMenu")
            tryVerify(() => menu.opened)
            const item = findChild(s, "menuThumbnails")
            compare(item.text, "Gambar Mini")
            mouseClick(item)
            const panel = findChild(s, "thumbnailPanel")
            tryVerify(() => panel.visible)
            const grid = findChild(panel, "thumbnailGrid")
            tryVerify(() => grid.activeFocus)
            tryCompare(grid, "count", 3)
            // Each cell gets its page's image; the page being read is framed.
            for (const n of [1, 2, 3])
                tryVerify(() => findChild(panel, "thumbnailCell" + n) !== null)
            const image = findChild(findChild(panel, "thumbnailCell2"), "thumbnailImage")
            tryVerify(() => image.hasImage)
            const sheet1 = findChild(findChild(panel, "thumbnailCell1"), "thumbnailSheet")
            const sheet2 = findChild(findChild(panel, "thumbnailCell2"), "thumbnailSheet")
            compare(sheet1.border.width, 3)
            compare(sheet2.border.width, 1)
            verify(sheet1.height > sheet1.width)

            // Keys: right, then Enter shows page 2, and the frame follows.
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            compare(host.current.currentPage, 2)
            compare(pageText(s), "2")
            compare(sheet2.border.width, 3)
            compare(sheet1.border.width, 1)
            // A click shows its page; the panel stays.
            mouseClick(findChild(panel, "thumbnailCell3"))
            compare(host.current.currentPage, 3)
            verify(panel.visible)
            compare(findChild(panel, "thumbnailCell3").Accessible.name,
                    "Halaman 3, sedang dibaca")

            keyClick(Qt.Key_Escape)
            verify(!panel.visible)
            // The keys turn pages again.
            tryVerify(() => s.activeFocus)
            keyClick(Qt.Key_Left)
            compare(host.current.currentPage, 2)
        }

        // An assistive tool presses a contents entry as a click does: its page shows and the
        // panel closes.
        function test_contentsEntriesArePressedByAssistiveTools() {
            const s = make(Fixtures.outlinedPdf)
            host.current.contents.open()
            const panel = findChild(s, "contentsPanel")
            tryVerify(() => panel.opened)
            tryVerify(() => findChild(panel.contentItem, "contentsEntry2") !== null)
            const entry = findChild(panel.contentItem, "contentsEntry2")
            compare(entry.Accessible.name, "Bab 2, halaman 4")
            entry.Accessible.pressAction()
            compare(host.current.currentPage, 4)
            tryVerify(() => !panel.visible)
        }
    }
}
