import QtQuick
import QtTest
import Toravi

// One question of the help screen: what it shows closed and open, and how it asks to change.
Item {
    id: host
    width: 400
    height: 400

    Component {
        id: cardComponent
        FAQCard {
            width: 380
            pertanyaan: "Bagaimana cara meminjam buku?"
            jawaban: "Buka buku yang Anda inginkan lalu tekan Pinjam."
        }
    }

    // A control before the card in the Tab order.
    Component {
        id: focusable
        Rectangle {
            width: 20
            height: 20
            activeFocusOnTab: true
        }
    }

    SignalSpy { id: toggles; signalName: "toggled" }

    TestCase {
        name: "FAQCard"
        when: windowShown

        function makeCard(props) {
            const card = createTemporaryObject(cardComponent, host, props || {})
            verify(card)
            toggles.clear()
            toggles.target = card
            return card
        }

        function test_closedAndOpenLooks_data() {
            return [
                { tag: "closed", isOpen: false, answerShown: false, arrow: "chevron-down", tinted: false },
                { tag: "open", isOpen: true, answerShown: true, arrow: "chevron-up", tinted: true }
            ]
        }
        function test_closedAndOpenLooks(data) {
            const card = makeCard({ isOpen: data.isOpen })
            const answer = findChild(card, "faqAnswer")
            compare(answer.visible, data.answerShown)
            compare(answer.text, "Buka buku yang Anda inginkan lalu tekan Pinjam.")
            verify(String(findChild(card, "faqArrow").source).indexOf(data.arrow) >= 0)
            compare(findChild(card, "faqQuestion").color, AppTheme.primary)
            compare(card.color.a > 0, data.tinted)
            if (data.tinted) {
                // The primary container at a quarter of its strength.
                fuzzyCompare(card.color.a, 0.25, 0.01)
                fuzzyCompare(card.color.r, AppTheme.primaryContainer.r, 0.01)
                fuzzyCompare(card.color.g, AppTheme.primaryContainer.g, 0.01)
                fuzzyCompare(card.color.b, AppTheme.primaryContainer.b, 0.01)
            }
            // Open, the card grows by the answer.
            const closedHeight = makeCard({ isOpen: false }).height
            if (data.isOpen)
                verify(card.height > closedHeight)
        }

        function test_clickAsksToToggle() {
            const card = makeCard({})
            mouseClick(card)
            compare(toggles.count, 1)
            // The card itself does not decide: it opens when it is told.
            verify(!findChild(card, "faqAnswer").visible)
            card.isOpen = true
            verify(findChild(card, "faqAnswer").visible)
            mouseClick(card)
            compare(toggles.count, 2)
        }

        function test_keysAskToToggle_data() {
            return [ { tag: "Return", key: Qt.Key_Return },
                     { tag: "Enter", key: Qt.Key_Enter },
                     { tag: "Space", key: Qt.Key_Space } ]
        }
        function test_keysAskToToggle(data) {
            const card = makeCard({})
            card.forceActiveFocus()
            tryVerify(() => card.activeFocus)
            keyClick(data.key)
            compare(toggles.count, 1)
            keyClick(Qt.Key_A)
            compare(toggles.count, 1)
        }

        // From the control before it, Tab lands on the card, which then answers the keys.
        function test_tabReachesTheCard() {
            const before = createTemporaryObject(focusable, host)
            verify(before)
            const card = makeCard({ y: 40 })
            before.forceActiveFocus()
            tryVerify(() => before.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(card.activeFocus)
            keyClick(Qt.Key_Space)
            compare(toggles.count, 1)
        }

        function test_longQuestionWrapsBesideTheArrow() {
            const card = makeCard({ pertanyaan: "Pertanyaan yang sangat panjang ".repeat(8) })
            const question = findChild(card, "faqQuestion")
            const arrow = findChild(card, "faqArrow")
            verify(question.lineCount > 1)
            verify(question.x + question.width <= arrow.x)
            compare(arrow.width, 16)
        }
    }
}
