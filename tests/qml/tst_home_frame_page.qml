import QtQuick
import QtTest
import Toravi

// The tab frame as a member uses it: slots, swipes, the back key and the tab shortcuts.
Item {
    id: host
    width: 400
    height: 800

    Component { id: homeController; HomeController {} }
    Component { id: profileController; ProfileController {} }
    Component { id: homeFrameController; HomeFrameController {} }
    Component {
        id: frame
        HomeFramePage { width: host.width; height: host.height }
    }

    TestCase {
        name: "HomeFramePage"
        when: windowShown

        function make() {
            const home = createTemporaryObject(homeController, host)
            const profile = createTemporaryObject(profileController, host)
            const c = createTemporaryObject(homeFrameController, host,
                                            { home: home, profile: profile })
            const page = createTemporaryObject(frame, host, { controller: c })
            verify(page)
            // The bar's slots are placed side by side before anything is clicked.
            tryVerify(() => tabItem(page, 3).x > 0)
            return page
        }
        function tabItem(page, index) {
            const item = findChild(page, "tabItem" + index)
            verify(item, "tabItem" + index)
            return item
        }
        function swipe(page, dx) {
            const y = page.height / 2
            const x = dx < 0 ? page.width - 40 : 40
            mousePress(page, x, y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(page, x + dx * i / 10, y)
            mouseRelease(page, x + dx, y)
        }

        function test_itemsWaitForTheLibraryButSlotsReact() {
            const page = make()
            for (let i = 0; i < 4; ++i)
                compare(findChild(tabItem(page, i), "tabItemContent").opacity, 0)
            mouseClick(tabItem(page, 3))
            compare(page.home.tabIndex, 3)
            compare(page.selectedIndex, 3)
            tryVerify(() => findChild(page, "profileTabStack").visible)
            tryVerify(() => !findChild(page, "homeTabStack").visible)
        }

        function test_tabColoursAndDrawings() {
            const page = make()
            mouseClick(tabItem(page, 1))
            const selected = findChild(tabItem(page, 1), "tabItemLabel")
            const other = findChild(tabItem(page, 2), "tabItemLabel")
            compare(selected.text, "Wishlist")
            verify(Qt.colorEqual(selected.color, AppTheme.primary))
            verify(Qt.colorEqual(other.color, AppTheme.greyIcon))
            // The drawings are drawn from their vector text.
            for (let i = 0; i < 4; ++i)
                tryCompare(findChild(tabItem(page, i), "tabItemIcon"), "status", Image.Ready)
        }

        function test_swipes_data() {
            return [
                { tag: "left from Beranda", from: 0, dx: -250, to: 1 },
                { tag: "left on Akun changes nothing", from: 3, dx: -250, to: 3 },
                { tag: "right on Beranda changes nothing", from: 0, dx: 250, to: 0 },
                { tag: "right from Koleksi", from: 2, dx: 250, to: 1 }
            ]
        }
        function test_swipes(data) {
            const page = make()
            page.selectTab(data.from)
            compare(page.currentTab, data.from)
            swipe(page, data.dx)
            tryCompare(page, "currentTab", data.to)
            compare(page.selectedIndex, data.to)
        }

        function test_backKey_data() {
            return [
                { tag: "Wishlist", from: 1 },
                { tag: "Koleksi", from: 2 },
                { tag: "Akun", from: 3 }
            ]
        }
        function test_backKey(data) {
            const page = make()
            page.selectTab(data.from)
            page.forceActiveFocus()
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryCompare(page, "currentTab", 0)
            compare(page.selectedIndex, 0)
            // On Beranda the key goes to the route stack, which keeps its only page.
            keyClick(Qt.Key_Left, Qt.AltModifier)
            compare(page.currentTab, 0)
        }

        function test_ctrlNumberChoosesATab() {
            const page = make()
            page.forceActiveFocus()
            keyClick(Qt.Key_4, Qt.ControlModifier)
            tryCompare(page, "currentTab", 3)
            keyClick(Qt.Key_2, Qt.ControlModifier)
            tryCompare(page, "currentTab", 1)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            tryCompare(page, "currentTab", 0)
        }
    }
}
