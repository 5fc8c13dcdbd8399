import QtQuick
import QtTest
import Toravi

Item {
    id: host
    width: 500
    height: 400

    Component {
        id: cardComponent
        BookCard {
            judul: "Bumi"
            penulis: "Tere Liye"
            harga: "15"
            jumlah: "3"
        }
    }

    Component {
        id: cardWithButton
        BookCard {
            judul: "Bumi"
            MouseArea {
                objectName: "fakeWishlistButton"
                width: 24
                height: 24
                property int presses: 0
                onClicked: presses++
            }
        }
    }

    Component {
        id: horzComponent
        BookCardHorz {
            width: 400
            judul: "Bumi"
            penulis: "Tere Liye"
            harga: "0"
            jumlah: "7"
        }
    }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    TestCase {
        name: "BookCards"
        when: windowShown

        function make(component, props) {
            const c = createTemporaryObject(component, host, props)
            verify(c)
            clickSpy.clear()
            clickSpy.target = c
            return c
        }

        function test_texts_data() {
            return [
                { tag: "priced", harga: "15", jumlah: "3", price: " 15", copies: "Copy: 3 Buku" },
                { tag: "free", harga: "0", jumlah: 12, price: " Gratis", copies: "Copy: 12 Buku" },
                { tag: "no copies given", harga: "2", jumlah: undefined, price: " 2", copies: "Copy: - Buku" }
            ]
        }
        function test_texts(data) {
            const c = make(cardComponent, { harga: data.harga, jumlah: data.jumlah })
            compare(findChild(c, "priceText").text, data.price)
            compare(findChild(c, "bookCardCopies").text, data.copies)
            compare(findChild(c, "bookCardTitle").text, "Bumi")
            compare(findChild(c, "bookCardAuthor").text, "Tere Liye")
        }

        function test_absentTextsShowADash() {
            const c = make(cardComponent, { judul: "", penulis: "" })
            compare(findChild(c, "bookCardTitle").text, "-")
            compare(findChild(c, "bookCardAuthor").text, "-")
        }

        function test_cover_data() {
            return [
                { tag: "with cover", sampulId: "abc123", empty: false },
                { tag: "without cover", sampulId: "", empty: true }
            ]
        }
        function test_cover(data) {
            const c = make(cardComponent, { sampulId: data.sampulId })
            compare(findChild(c, "bookCoverEmpty").visible, data.empty)
            const image = findChild(c, "bookCoverImage")
            compare(image.visible, !data.empty)
            if (data.empty) {
                compare(image.source.toString(), "")
            } else {
                // Nothing answers in these tests: the cover cannot be had, so the card shows
                // no picture but the placeholder, never a network address.
                tryCompare(findChild(c, "bookCoverPlaceholder"), "visible", true)
                compare(image.source.toString(), "")
                verify(image.cache)
                verify(image.asynchronous)
            }
        }

        function test_ribbon_data() {
            return [
                { tag: "card", component: cardComponent, text: "      Diskon", size: 12 },
                { tag: "horizontal card", component: horzComponent, text: "     Diskon", size: 10 }
            ]
        }
        function test_ribbon(data) {
            const plain = make(data.component, { isDiskon: false })
            compare(findChild(plain, "discountRibbon").visible, false)
            const c = make(data.component, { isDiskon: true })
            const ribbon = findChild(c, "discountRibbon")
            compare(ribbon.visible, true)
            verify(Qt.colorEqual(ribbon.color, AppTheme.primary))
            const label = findChild(c, "discountRibbonText")
            compare(label.text, data.text)
            compare(label.font.pixelSize, data.size)
            compare(label.font.bold, true)
        }

        function test_horizontalTexts() {
            const c = make(horzComponent, {})
            compare(findChild(c, "bookCardHorzAvailable").text, "Tersedia: 7 Buku")
            compare(findChild(c, "priceText").text, " Gratis")
        }

        function test_tapOpensTheBook_data() {
            return [ { tag: "card", component: cardComponent },
                     { tag: "horizontal card", component: horzComponent } ]
        }
        function test_tapOpensTheBook(data) {
            const c = make(data.component, {})
            mouseClick(c, 30, 30)
            compare(clickSpy.count, 1)
            c.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clickSpy.count, 2)
        }

        // The wishlist button in the card's slot takes its own presses.
        function test_wishlistSlot() {
            const c = make(cardWithButton, {})
            const button = findChild(c, "fakeWishlistButton")
            verify(button)
            verify(button.parent.objectName === "wishlistSlot")
            mouseClick(button)
            compare(button.presses, 1)
            compare(clickSpy.count, 0)
        }
    }
}
