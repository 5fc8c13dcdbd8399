import QtQuick
import QtTest
import Toravi

// The list of the collection and offline screens: placeholders while loading, the two-line
// notice when empty, one card per row with its texts, and a card's click.
Item {
    id: host
    width: 400
    height: 700

    ListModel {
        id: books
        property bool empty: count === 0
        ListElement {
            judul: "Kisah Kancil"; penulis: "Ani"; sampulId: ""; status: "Belum Selesai"
            statusTone: 1; pagesText: "Hal - 9 / 120"; expiryText: "1j 20m"
            accessEndText: "Berakhir 20 Des 2026, 14.30"; accessEnded: false
        }
        ListElement {
            judul: "Buaya"; penulis: "Budi"; sampulId: ""; status: "Belum Dibaca"
            statusTone: 0; pagesText: "Hal - 1 / 40"; expiryText: ""
            accessEndText: "Masa pinjam habis"; accessEnded: true
        }
    }
    ListModel {
        id: nothing
        property bool empty: true
    }

    Component {
        id: listComponent
        CollectionList {
            anchors.fill: parent
            listModel: books
        }
    }

    Component {
        id: sizedListComponent
        CollectionList {
            // As on the screens: the page takes its new width before the list does.
            property real pageWidth: width
            height: 600
            bodyWidth: Math.min(pageWidth, 1152)
            listModel: books
        }
    }

    SignalSpy {
        id: clicks
        signalName: "cardClicked"
    }

    TestCase {
        name: "CollectionList"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_cardsShowTheirRows() {
            const list = createTemporaryObject(listComponent, host)
            clicks.target = list
            clicks.clear()
            tryCompare(list, "count", 2)
            tryVerify(() => findNamed(list, "collectionCard1") !== null)
            const card = findNamed(list, "collectionCard0")
            compare(findNamed(card, "collectionTitle").text, "Kisah Kancil")
            compare(findNamed(card, "collectionChipText").text, "Belum Selesai")
            compare(findNamed(card, "collectionChipText").color, AppTheme.statusAmber)
            compare(findNamed(card, "collectionPages").text, "Hal - 9 / 120")
            compare(findNamed(card, "expiryText").text, "1j 20m")
            verify(findNamed(card, "expiryStrip").visible)
            verify(!findNamed(findNamed(list, "collectionCard1"), "expiryStrip").visible)
            // When the access ends, on every card; an ended one in red.
            const end = findNamed(card, "collectionAccessEnd")
            verify(end.visible)
            compare(end.text, "Berakhir 20 Des 2026, 14.30")
            const ended = findNamed(findNamed(list, "collectionCard1"), "collectionAccessEnd")
            compare(ended.text, "Masa pinjam habis")
            compare(ended.color, AppTheme.statusRed)
            mouseClick(card)
            compare(clicks.count, 1)
            compare(clicks.signalArguments[0][0], 0)
            verify(!findNamed(list, "collectionEmpty").visible)
        }

        // A window made narrower or wider (two columns, one, two again) keeps the cards at the
        // content's left edge instead of where the old margins put them.
        function test_cardsStayInViewWhenTheWindowIsResized_data() {
            return [
                { tag: "wide, narrow, wide", widths: [1280, 400, 800, 1280] },
                { tag: "narrow, wide", widths: [400, 1280] },
            ]
        }
        function test_cardsStayInViewWhenTheWindowIsResized(data) {
            const list = createTemporaryObject(sizedListComponent, host, {
                width: data.widths[0], pageWidth: data.widths[0]
            })
            tryVerify(() => findNamed(list, "collectionCard1") !== null)
            for (const width of data.widths) {
                list.pageWidth = width
                list.width = width
                tryCompare(list, "width", width)
                const card = findNamed(list, "collectionCard0")
                tryCompare(card.mapToItem(list, 0, 0), "x", list.sidePad, 2000, "at " + width)
                verify(card.mapToItem(list, card.width, 0).x <= list.width,
                       "the card ends inside the list at " + width)
            }
        }

        function test_placeholdersThenTheEmptyNotice() {
            const list = createTemporaryObject(listComponent, host, { placeholders: true })
            tryCompare(list, "count", 10)
            compare(findNamed(list, "collectionEmpty").visible, false)
            list.listModel = nothing
            list.placeholders = false
            tryCompare(list, "count", 0)
            const notice = findNamed(list, "collectionEmpty")
            verify(notice.visible)
            compare(notice.text, "Ups... Belum ada buku pada halaman ini\nSegera perbanyak koleksi untuk wawasan lebih luas")
        }
    }
}
