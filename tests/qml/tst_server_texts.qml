import QtQuick
import QtTest
import Toravi
import ToraviTest

// What the service sends is shown as it was typed: markup in a title stays characters on the
// screen, and a picture named in one is never fetched. The cards take their texts as properties;
// the book screen, the reader's header, the profile and the token screen read them through their
// real controllers from a service that answers with the hostile texts.
Item {
    id: host
    width: 900
    height: 1400

    property string served: ""

    Component { id: bookCard; BookCard { judul: host.served; penulis: host.served } }
    Component { id: bookCardHorz; BookCardHorz { width: 600; judul: host.served; penulis: host.served } }
    Component { id: faqCard; FAQCard { width: 600; isOpen: true; pertanyaan: host.served; jawaban: host.served } }
    Component { id: notificationCard; NotificationCard { width: 600; title: host.served; body: host.served } }
    Component { id: libraryHeader; LibraryHeader { width: 600; libraryName: host.served } }
    Component { id: categoryCard; HomeCategoryCard { width: 200; label: host.served } }
    Component { id: infoPair; InfoPair { width: 600; label: "Telepon"; value: host.served } }
    Component { id: emptyList; EmptyList { width: 600; text: host.served } }
    Component { id: textField; AppTextField { width: 600; label: "Kode"; isError: true; errorText: host.served } }
    Component { id: listAppBar; ListAppBar { width: 600; title: host.served } }
    Component { id: appBar; AppBar { width: 600; title: host.served } }
    ListModel { id: rows }
    Component { id: collectionList; CollectionList { width: 600; height: 400; listModel: rows } }
    Component { id: bookDetail; BookDetail { width: 600 } }
    Component { id: bookAbout; BookAbout { width: 600 } }
    Component { id: bookReadOptions; BookReadOptions {} }
    Component { id: readHeader; ReadHeader { width: 600 } }
    Component { id: profileHeader; ProfileHeader { width: 600 } }
    Component { id: tokenPage; TokenPage { width: 600; height: 1000 } }
    Component { id: tokenInfo; TokenInfo {} }

    TextMetrics { id: metrics }

    TestCase {
        name: "ServerTexts"
        when: windowShown

        // Markup that Qt's automatic rich text would turn into one underlined letter.
        readonly property string markup: "<u>M</u>"

        function init() {
            rows.clear()
        }
        function cleanupTestCase() {
            HostileWorld.leave()
        }

        // Every visible text item under `item` whose text holds `marker`.
        function textsHolding(item, marker, out) {
            const found = out || []
            if (!item)
                return found
            if (item.contentWidth !== undefined && typeof item.text === "string"
                    && item.text.indexOf(marker) >= 0 && item.visible)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                textsHolding(item.children[i], marker, found)
            return found
        }

        // The pieces of the screens that show server texts, each with how many of its texts
        // show what the service sent once it has arrived.
        function pieces() {
            return [
                { tag: "book card", component: bookCard, texts: 2 },
                { tag: "search card", component: bookCardHorz, texts: 2 },
                { tag: "collection card", component: collectionList, texts: 3, rows: true },
                { tag: "FAQ card", component: faqCard, texts: 2 },
                { tag: "notification card", component: notificationCard, texts: 2 },
                { tag: "library header", component: libraryHeader, texts: 1 },
                { tag: "category card", component: categoryCard, texts: 1 },
                { tag: "library contact", component: infoPair, texts: 1 },
                { tag: "empty list", component: emptyList, texts: 1 },
                { tag: "form error", component: textField, texts: 1 },
                { tag: "list title", component: listAppBar, texts: 1 },
                { tag: "screen title", component: appBar, texts: 1 },
                { tag: "book detail", component: bookDetail, texts: 3, controller: "book" },
                { tag: "book facts", component: bookAbout, texts: 2, controller: "book" },
                { tag: "read options", component: bookReadOptions, texts: 3, controller: "book", popup: true },
                { tag: "reader header", component: readHeader, texts: 2, controller: "reader" },
                { tag: "profile header", component: profileHeader, texts: 1, controller: "profile" },
                { tag: "voucher places", component: tokenInfo, texts: 2, controller: "token", popup: true }
            ]
        }

        function make(piece) {
            if (piece.rows)
                rows.append({ judul: host.served, penulis: host.served, status: host.served,
                              statusTone: 0, pagesText: "Hal - 1 / 12", expiryText: "" })
            const props = {}
            if (piece.controller) {
                const profile = HostileWorld.profileController()
                if (piece.controller === "book")
                    props.controller = HostileWorld.bookController(profile)
                else if (piece.controller === "reader")
                    props.controller = HostileWorld.readController()
                else if (piece.controller === "token")
                    props.controller = HostileWorld.tokenController(profile)
                else
                    props.controller = profile
                // The controllers read the service before the piece is shown, as on a screen.
                if (piece.controller === "book")
                    tryVerify(() => props.controller.hasBook, 5000, piece.tag)
                else if (piece.controller === "reader")
                    tryVerify(() => props.controller.book.hasBook, 5000, piece.tag)
                else
                    tryVerify(() => profile.hasProfile, 5000, piece.tag)
            }
            const item = createTemporaryObject(piece.component, host, props)
            verify(item, piece.tag)
            return piece.popup ? item.contentItem : item
        }

        function waitForTexts(piece, item, marker) {
            let texts = []
            tryVerify(() => (texts = textsHolding(item, marker)).length >= piece.texts, 5000,
                      piece.tag + ": " + textsHolding(item, marker).length + " texts")
            return texts
        }

        function test_markupIsShownAsTyped_data() {
            return pieces()
        }
        function test_markupIsShownAsTyped(data) {
            host.served = markup
            HostileWorld.serve(markup)
            const item = make(data)
            const texts = waitForTexts(data, item, markup)
            let measured = 0
            for (const t of texts) {
                if (t.lineCount !== 1 || t.truncated)
                    continue
                // Laid out as the characters it holds, tags and all, not as one underlined letter.
                metrics.font = t.font
                metrics.text = t.text
                verify(t.contentWidth >= 0.9 * metrics.advanceWidth,
                       data.tag + ": \"" + t.text + "\" is " + t.contentWidth
                       + " wide, its characters " + metrics.advanceWidth)
                ++measured
            }
            verify(measured > 0, data.tag + ": no text could be measured")
        }

        // The balance is written into a sentence with the library colour in bold: the sentence
        // is styled, the balance in it is only text.
        function test_theBalanceInTheStyledSentenceStaysText() {
            host.served = markup
            HostileWorld.serve(markup)
            const profile = HostileWorld.profileController()
            const controller = HostileWorld.tokenController(profile)
            tryVerify(() => profile.hasProfile, 5000)
            const page = createTemporaryObject(tokenPage, host, { controller: controller })
            const balance = findChild(page, "tokenBalance")
            verify(balance)
            tryVerify(() => controller.balanceText === markup)
            metrics.font = balance.font
            metrics.text = "Token TORAVI Anda " + markup
            // The bold part is only wider than the plain measure.
            verify(balance.contentWidth >= metrics.advanceWidth - 1,
                   balance.contentWidth + " < " + metrics.advanceWidth)
        }

        // A picture named in a server text is never asked for. A text that does take it for
        // rich text, made after every piece is on screen, shows that such a fetch would be seen.
        function test_picturesInServerTextsAreNotFetched() {
            const picture = HostileWorld.picture("hostile")
            host.served = picture
            HostileWorld.serve(picture)
            const all = pieces()
            for (const piece of all)
                waitForTexts(piece, make(piece), picture)
            waitForRendering(host)

            const canary = createTemporaryObject(canaryComponent, host,
                                                 { text: HostileWorld.picture("canary") })
            verify(canary)
            tryVerify(() => HostileWorld.fetched().length > 0, 10000)
            compare(HostileWorld.fetched().filter(p => p !== "/fetched/canary.png"), [])
        }
    }

    Component {
        id: canaryComponent
        Text { textFormat: Text.RichText }
    }
}
