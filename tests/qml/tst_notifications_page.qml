import QtQuick
import QtTest
import Toravi

// The notifications screen with its real controller: the preview's read and unread cards, what a
// tap does, and the question before marking all read.
Item {
    id: host
    width: 400
    height: 800

    Component { id: controllerComponent; NotificationsController {} }
    Component {
        id: pageComponent
        NotificationsPage { anchors.fill: parent }
    }
    Component { id: dialogComponent; MarkAllReadDialog {} }

    TestCase {
        name: "NotificationsPage"
        when: windowShown

        // A question left open by a failed test would take the next test's clicks.
        function cleanup() {
            while (Navigator.isDialogOpen())
                Navigator.dismissTop()
        }

        function makePage() {
            const c = createTemporaryObject(controllerComponent, host)
            verify(c)
            const page = createTemporaryObject(pageComponent, host, { controller: c })
            verify(page)
            return page
        }
        function card(page, i) {
            const list = findChild(page, "notificationList")
            list.positionViewAtIndex(i, ListView.Contain)
            let c = null
            tryVerify(() => (c = findChild(page, "notificationCard" + i)) !== null)
            return c
        }

        function test_titleAndFirstCards() {
            const page = makePage()
            compare(findChild(page, "appBarTitle").text, "Notifikasi (50)")
            compare(findChild(page, "notificationList").count, 20)
            const first = card(page, 0)
            compare(findChild(first, "notificationTitle").text, "Judul Notifikasi")
            compare(findChild(first, "notificationDate").text, "20 Desember 2023, 08:30 WIB")
        }

        function test_unreadCardsAtEvenPositions_data() {
            return [0, 1, 2, 3, 4, 5, 18, 19].map(i => ({ tag: "card " + i, index: i, unread: i % 2 === 0 }))
        }
        function test_unreadCardsAtEvenPositions(data) {
            const page = makePage()
            const c = card(page, data.index)
            compare(findChild(c, "unreadDot").visible, data.unread)
            compare(Qt.colorEqual(c.color, AppTheme.noticeUnread), data.unread)
            compare(Qt.colorEqual(c.color, AppTheme.background), !data.unread)
        }

        function test_tapExpandsAndMarksRead() {
            const page = makePage()
            const c = card(page, 0)
            const body = findChild(c, "notificationBody")
            // The new cards take clicks, and have their folded height, once they have been drawn.
            waitForRendering(page)
            compare(body.lineCount, 4)
            verify(body.truncated)
            const foldedHeight = c.height

            mouseClick(c)
            tryCompare(findChild(c, "unreadDot"), "visible", false)
            verify(Qt.colorEqual(c.color, AppTheme.background))
            tryVerify(() => !body.truncated)
            verify(body.lineCount > 4)
            tryVerify(() => c.height > foldedHeight)

            // The second tap folds it back; it stays read.
            mouseClick(c)
            tryVerify(() => body.truncated)
            compare(body.lineCount, 4)
            verify(!findChild(c, "unreadDot").visible)
            verify(Qt.colorEqual(c.color, AppTheme.background))
            // Its neighbour is untouched.
            verify(findChild(card(page, 2), "unreadDot").visible)
        }

        function test_keyboardOpensACard() {
            const page = makePage()
            const c = card(page, 2)
            c.forceActiveFocus()
            tryVerify(() => c.activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(findChild(c, "unreadDot"), "visible", false)
            verify(!findChild(c, "notificationBody").truncated)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(c, "notificationBody").truncated)
        }

        function test_markAllRowAsksFirst() {
            const page = makePage()
            const before = Navigator.depth
            mouseClick(findChild(page, "markAllReadRow"))
            tryCompare(Navigator, "depth", before + 1)
            compare(Navigator.currentName, "/notifications/mark-all-read")
            page.controller.closeMarkAsReadDialog()
            tryCompare(Navigator, "depth", before)
        }

        function test_dialogYaMarksEverythingRead() {
            const page = makePage()
            const dialog = createTemporaryObject(dialogComponent, host, { controller: page.controller })
            verify(dialog)
            tryCompare(dialog, "opened", true)
            compare(dialog.header.text, "Apa Anda yakin?")
            compare(dialog.contentItem.text, "Seluruh notifikasi akan ditandai telah dibaca setelah ini")
            mouseClick(findChild(dialog.footer, "yaButton"))
            for (const i of [0, 2, 4, 18])
                tryCompare(findChild(card(page, i), "unreadDot"), "visible", false)
        }

        function test_escapeClosesTheDialog() {
            const page = makePage()
            const dialog = createTemporaryObject(dialogComponent, host, { controller: page.controller })
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            // Nothing was marked.
            verify(findChild(card(page, 0), "unreadDot").visible)
        }
    }
}
