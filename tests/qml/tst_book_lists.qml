import QtQuick
import QtTest
import Toravi
import ToraviTest

// The book list screens with their real controllers: the placeholders while a list loads, the
// empty texts, the titles, and the keys (Ctrl+F, Escape, the arrows and Enter).
Item {
    id: host
    width: 800
    height: 700

    Component { id: booksPage; BooksPage {} }
    Component { id: categoryPage; CategoryPage {} }
    Component { id: recommendationPage; RecommendationPage {} }
    Component { id: searchPage; SearchPage {} }
    Component { id: filterSheet; BooksCategoryFilter {} }

    TestCase {
        name: "BookLists"
        when: windowShown

        function open(component, kind, argument) {
            const controller = BookListProbe.make(kind, argument)
            const page = createTemporaryObject(component, host,
                                               {controller: controller, width: host.width,
                                                height: host.height})
            verify(page)
            return page
        }

        function find(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }

        function visibleEmptyText(page) {
            const empty = find(page, "bookListEmpty")
            tryCompare(empty, "visible", true)
            return findChild(empty, "emptyListText").text
        }

        function test_loadingShowsTenPlaceholders_data() {
            return [
                {tag: "all books", component: booksPage, kind: "books"},
                {tag: "category", component: categoryPage, kind: "category"},
                {tag: "recommendation", component: recommendationPage, kind: "recommendation"},
            ]
        }
        function test_loadingShowsTenPlaceholders(data) {
            const page = open(data.component, data.kind, {})
            const skeletons = find(page, "bookGridSkeletons")
            compare(skeletons.visible, true)
            compare(find(page, "skeletonRepeater").count, 10)
            compare(find(page, "bookListEmpty").visible, false)
            BookListProbe.show(page.controller, 3)
            tryCompare(skeletons, "visible", false)
            tryCompare(find(page, "bookGridView"), "count", 3)
        }

        function test_searchShowsTenPlaceholderRows() {
            const page = open(searchPage, "search", {})
            const rows = find(page, "searchPlaceholders")
            compare(rows.visible, true)
            compare(find(page, "placeholderRepeater").count, 10)
            BookListProbe.show(page.controller, 2)
            tryCompare(rows, "visible", false)
            tryCompare(find(page, "searchResults"), "count", 2)
        }

        function test_emptyTexts_data() {
            return [
                {tag: "all books", component: booksPage, kind: "books", argument: {},
                 text: "Buku yang Anda cari tidak ada", title: "Semua Buku "},
                {tag: "category", component: categoryPage, kind: "category",
                 argument: {id: "k1", nama: "Sains"},
                 text: "Tidak ada buku di Katalog Sains", title: "Sains"},
                {tag: "category without a name", component: categoryPage, kind: "category",
                 argument: {id: "k1"}, text: "Tidak ada buku di Katalog -", title: "-"},
                {tag: "recommendation", component: recommendationPage, kind: "recommendation",
                 argument: [], text: "Tidak ada buku yang sedang direkomendasikan",
                 title: "Rekomendasi Buku"},
                {tag: "search", component: searchPage, kind: "search", argument: {},
                 text: "Buku yang Anda cari tidak ada", title: "Pencarian"},
            ]
        }
        function test_emptyTexts(data) {
            const page = open(data.component, data.kind, data.argument)
            if (data.kind === "category")
                page.controller.onInit()
            BookListProbe.show(page.controller, 0)
            compare(visibleEmptyText(page), data.text)
            compare(find(page, "listTitle").text, data.title)
        }

        function test_filterIconWaitsForTheCategories() {
            const page = open(booksPage, "books", {})
            compare(find(page, "booksFilterButton").visible, false)
            compare(find(page, "booksSearchButton").visible, true)
            compare(find(page, "booksSortButton").visible, true)
        }

        function test_ctrlFOpensAndFocusesTheSearchAndEscapeClearsIt() {
            const page = open(booksPage, "books", {})
            BookListProbe.show(page.controller, 2)
            const field = find(page, "listSearchField")
            compare(field.visible, false)
            keySequence("Ctrl+F")
            tryCompare(field, "visible", true)
            tryCompare(field, "editing", true)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.text, "ab")
            verify(page.controller.isSearchPending())
            keyClick(Qt.Key_Escape)
            compare(field.text, "")
            // The bar stays open.
            compare(field.visible, true)
        }

        function test_categorySheetMarksTheChosenCategory() {
            const controller = BookListProbe.make("books", {})
            BookListProbe.showCategories(controller, 3)
            const sheet = createTemporaryObject(filterSheet, host, {controller: controller})
            verify(sheet)
            tryCompare(sheet, "opened", true)
            const grid = findChild(sheet.contentItem, "categoryFilterGrid")
            verify(grid)
            tryCompare(grid, "count", 3)
            const hapus = findChild(sheet.contentItem, "hapusButton")
            compare(hapus.visible, false)
            const cell = findChild(grid, "filterCategory1")
            const name = findChild(cell, "filterCategoryName")
            compare(name.text, "Kategori 2")
            compare(name.font.bold, false)
            compare(findChild(cell, "filterCategoryShape").opacity, 0.25)
            mouseClick(cell)
            compare(controller.selectedCategory, 1)
            compare(controller.title, "Semua Buku Kategori 2")
            compare(name.font.bold, true)
            compare(findChild(cell, "filterCategoryShape").opacity, 0.75)
            compare(hapus.visible, true)
            verify(controller.isSearchPending())
            // Laid out below the grid before it is pressed.
            waitForRendering(sheet.contentItem)
            mouseClick(hapus)
            compare(controller.selectedCategory, -1)
            compare(name.font.bold, false)
            tryCompare(hapus, "visible", false)
        }

        function test_pullDownRefreshes_data() {
            return [
                {tag: "all books", component: booksPage, kind: "books", argument: {}},
                {tag: "category", component: categoryPage, kind: "category",
                 argument: {id: "k1", nama: "Sains"}},
            ]
        }
        function test_pullDownRefreshes(data) {
            const page = open(data.component, data.kind, data.argument)
            BookListProbe.show(page.controller, 2)
            const grid = find(page, "bookGridView")
            tryCompare(grid, "count", 2)
            compare(page.controller.books.loading, false)
            // A short pull does nothing.
            mouseDrag(grid, grid.width / 2, 40, 0, 40, Qt.LeftButton, Qt.NoModifier, 50)
            tryCompare(grid, "moving", false)
            verify(!page.controller.isSearchPending())
            compare(page.controller.books.loading, false)
            // Past the threshold, the first load again.
            mouseDrag(grid, grid.width / 2, 40, 0, 260, Qt.LeftButton, Qt.NoModifier, 50)
            tryCompare(page.controller.books, "loading", true)
        }

        // Dragged down from the top, the results stay where they are and nothing loads again.
        function test_searchResultsDoNotPull() {
            const page = open(searchPage, "search", {})
            BookListProbe.show(page.controller, 2)
            const list = find(page, "searchResults")
            tryCompare(list, "count", 2)
            const top = list.contentY
            let highest = top
            const follow = () => { highest = Math.min(highest, list.contentY) }
            list.contentYChanged.connect(follow)
            mouseDrag(list, list.width / 2, 40, 0, 260, Qt.LeftButton, Qt.NoModifier, 50)
            tryCompare(list, "moving", false)
            list.contentYChanged.disconnect(follow)
            compare(highest, top)
            compare(page.controller.books.loading, false)
            verify(!page.controller.isSearchPending())
        }

        function test_searchIconTogglesTheBar() {
            const page = open(booksPage, "books", {})
            const field = find(page, "listSearchField")
            mouseClick(find(page, "booksSearchButton"))
            tryCompare(field, "visible", true)
            tryCompare(field, "editing", true)
            mouseClick(find(page, "booksSearchButton"))
            tryCompare(field, "visible", false)
        }

        function test_searchFieldTakesTheKeysAtOnce() {
            const page = open(searchPage, "search", {})
            const field = find(page, "searchPageField")
            tryCompare(field, "editing", true)
            compare(findChild(field, "searchCloseButton").visible, false)
            keyClick(Qt.Key_X)
            compare(field.text, "x")
            keyClick(Qt.Key_Escape)
            compare(field.text, "")
        }

        function test_arrowsMoveThroughTheGridAndEnterOpensTheBook() {
            const page = open(booksPage, "books", {})
            BookListProbe.show(page.controller, 7)
            const grid = find(page, "bookGridView")
            tryCompare(grid, "count", 7)
            grid.forceActiveFocus()
            grid.currentIndex = 0
            // 800 wide: four columns of readable cards.
            compare(grid.parent.columns, 4)
            keyClick(Qt.Key_Right)
            compare(grid.currentIndex, 1)
            keyClick(Qt.Key_Down)
            compare(grid.currentIndex, 5)
            verify(grid.currentItem.children[0].activeFocus)
            keyClick(Qt.Key_Return)
            compare(BookListProbe.routes(page.controller).slice(-1)[0], "/book")
        }

        function test_downFromTheSearchGoesToTheResults() {
            const page = open(searchPage, "search", {})
            BookListProbe.show(page.controller, 3)
            const list = find(page, "searchResults")
            tryCompare(list, "count", 3)
            tryCompare(find(page, "searchPageField"), "editing", true)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Enter)
            compare(BookListProbe.routes(page.controller).slice(-1)[0], "/book")
        }
    }
}
