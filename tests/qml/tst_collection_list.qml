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
