// The book lists against the reference service, through the real window: the recommendations
// sorted by price, every book sorted by price and narrowed to a category in the sheet, a category
// paged to its very end and sorted by title, then the search screen typed into as a member types,
// its results sorted by price, and a result opened.
#include "app_harness.h"
#include "presentation/books/books_controller.h"
#include "presentation/books/category_controller.h"
#include "presentation/books/recommendation_controller.h"
#include "presentation/books/search_page_controller.h"
#include "presentation/home/home_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "theme/app_text_style.h"

#include <QAccessible>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList titlesOf(const BookListModel *books) {
    QStringList out;
    for (int row = 0; row < books->count(); ++row)
        out << books->value(row, BookListModel::JudulRole).toString();
    return out;
}

struct Card {
    QString title;
    qint64 price = 0;
};

QList<Card> cardsOf(const BookListModel *books) {
    QList<Card> out;
    for (int row = 0; row < books->count(); ++row)
        out << Card{books->value(row, BookListModel::JudulRole).toString(),
                    books->value(row, BookListModel::HargaSewaRole).toLongLong()};
    return out;
}

// The cards in the order a sort by price must leave them: highest or lowest first, cards of the
// same price in the order they had.
QList<Card> byPrice(QList<Card> cards, bool highFirst) {
    std::stable_sort(cards.begin(), cards.end(), [highFirst](const Card &a, const Card &b) {
        return highFirst ? a.price > b.price : a.price < b.price;
    });
    return cards;
}

QStringList describe(const QList<Card> &cards) {
    QStringList out;
    for (const Card &c : cards)
        out << c.title + u": "_s + QString::number(c.price);
    return out;
}

template <class C> C *shown() {
    return Registry::instance()->hasInstance<C>() ? Registry::instance()->find<C>() : nullptr;
}

} // namespace

class TestBookListsE2E : public QObject {
    Q_OBJECT

    AppHarness app;

    // Scrolls the list that holds the control until the control is in sight, as the wheel
    // would.
    bool reveal(const QString &name) {
        QQuickItem *item = app.find(name);
        if (!item)
            return false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            auto *content = p->property("contentItem").value<QQuickItem *>();
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            p->setProperty("contentY", std::max(0.0, y - 120));
            return true;
        }
        return true;
    }

    // Scrolls the view to its very end, as the wheel would.
    static void scrollToEnd(QQuickItem *view) {
        const qreal end = view->property("originY").toReal() +
                          view->property("contentHeight").toReal() +
                          view->property("bottomMargin").toReal() - view->height();
        view->setProperty("contentY", end);
    }

    // Presses the sort button twice: the first press orders the cards by price, the second
    // turns the order round; cards of one price keep their order. `moved` tells whether either
    // press moved a card: with prices that differ one of them must, whatever order the cards came
    // in, so a sort that does nothing cannot pass for one that works.
    void sortsByPriceBothWays(const QString &button, const BookListModel *books, bool highFirst,
                              bool *moved) {
        const QList<Card> before = cardsOf(books);
        QVERIFY(before.size() > 1);
        QVERIFY(app.click(button));
        const QList<Card> once = cardsOf(books);
        QCOMPARE(describe(once), describe(byPrice(before, highFirst)));
        QVERIFY(app.click(button));
        const QList<Card> twice = cardsOf(books);
        QCOMPARE(describe(twice), describe(byPrice(once, !highFirst)));
        *moved = describe(once) != describe(before) || describe(twice) != describe(once);
    }

    // The visible titles of one category in the service's order, page by page.
    QStringList serviceTitles(const svctest::Service::Session &s, const std::string &katalogId) {
        QStringList out;
        for (int page = 1; page < 50; ++page) {
            std::map<std::string, std::string> query{{"katalogBukuPerpustakaanId", katalogId}};
            if (page > 1)
                query["page"] = std::to_string(page);
            const auto r =
                app.service().get("/buku-perpustakaan/by-id/" + s.libraryId, s.access, query);
            if (r.status != 200 || r.result()["payload"].empty())
                break;
            for (const auto &e : r.result()["payload"])
                if (e.value("isVisible", false))
                    out << svctest::qs(e["buku"]["judul"].get<std::string>());
        }
        return out;
    }

    // The first row of the book grid holds as many cards as the grid has columns, left to
    // right, and the next card starts the second row.
    bool rowsAreFull() const {
        QQuickItem *view = app.find(u"bookGridView"_s);
        const int columns = view ? view->parentItem()->property("columns").toInt() : 0;
        if (columns < 2)
            return false;
        QList<QPointF> at;
        for (int i = 0; i <= columns; ++i) {
            QQuickItem *card = app.find(u"listBookCard"_s + QString::number(i));
            if (!card)
                return false;
            at << card->mapToScene(QPointF(0, 0));
        }
        for (int i = 1; i < columns; ++i)
            if (!qFuzzyCompare(at[i].y(), at[0].y()) || at[i].x() <= at[i - 1].x())
                return false;
        return at[columns].y() > at[0].y();
    }

private slots:
    void categoryToItsEndThenSearch() {
        QVERIFY2(app.start(true, 1280, 800), qPrintable(app.error()));
        auto *nav = Navigator::instance();
        QTRY_COMPARE(nav->currentName(), u"/auth-library"_s);
        QTRY_VERIFY(app.isShown(u"kodeField"_s));
        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_VERIFY(app.isShown(u"usernameField"_s));
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"categoryCell0"_s), 15000);

        const auto session = app.service().login("siswa", "TORAVI01");
        QVERIFY(session);
        auto *home = shown<HomeController>();
        QVERIFY(home);
        const std::string katalogId =
            home->categories()->categories().at(0).id.value_or(QString()).toStdString();
        const QStringList expected = serviceTitles(*session, katalogId);
        // More than one page of twelve, so the end is reached by paging.
        QVERIFY2(expected.size() > 12, qPrintable(QString::number(expected.size())));

        // The recommendations handed over by the home screen, lowest price first at the first
        // press.
        QTRY_VERIFY(home->recommendedBooks()->count() > 1);
        const QStringList recommended = titlesOf(home->recommendedBooks());
        QVERIFY(app.click(u"recommendationSeeAll"_s));
        QTRY_COMPARE(nav->currentName(), u"/recommendation"_s);
        auto *recommendation = shown<RecommendationController>();
        QVERIFY(recommendation);
        QCOMPARE(titlesOf(recommendation->books()), recommended);
        QTRY_VERIFY(app.isShown(u"listBookCard0"_s));
        app.shoot(u"recommendation"_s, u"recommendationPage"_s);
        bool moved = false;
        sortsByPriceBothWays(u"listSortButton"_s, recommendation->books(), false, &moved);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(moved);
        QVERIFY(app.click(u"listBackButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});

        // Every book, then one category chosen in the sheet.
        QVERIFY(reveal(u"allBooksSeeAll"_s));
        QVERIFY(app.click(u"allBooksSeeAll"_s));
        QTRY_COMPARE(nav->currentName(), u"/books"_s);
        auto *books = shown<BooksController>();
        QVERIFY(books);
        QTRY_VERIFY(app.isShown(u"listBookCard0"_s));
        QTRY_VERIFY(app.isShown(u"booksFilterButton"_s));
        app.shoot(u"books"_s, u"booksPage"_s);
        // Made wider, or read at another text size, the window shows as many cards side by side
        // as fit, and every row is full: the grid does not keep the rows it laid out before.
        const QSize before = app.window()->size();
        const int percentBefore = AppTextStyle::percent();
        for (const auto &[width, percent] :
             {std::pair{400, 100}, {800, 150}, {1280, 100}, {1280, 125}, {800, 100}}) {
            QVERIFY(AppTextStyle::setPercent(percent));
            app.window()->resize(width, 800);
            // Drawn at once, as a window on screen is while its edge is dragged.
            QTRY_COMPARE(int(app.window()->contentItem()->width()), width);
            (void)app.window()->grabWindow();
            QTRY_VERIFY2(rowsAreFull(), qPrintable(u"at %1 px, %2 %"_s.arg(width).arg(percent)));
        }
        QVERIFY(AppTextStyle::setPercent(percentBefore));
        app.window()->resize(before);
        sortsByPriceBothWays(u"booksSortButton"_s, books->books(), true, &moved);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(moved);
        QVERIFY(app.click(u"booksFilterButton"_s));
        QTRY_VERIFY(app.isShown(u"filterCategory1"_s));
        // An assistive tool chooses a category with "Toggle", as a click does; it then hears
        // that one as checked and the one the click chooses next as the only checked one.
        const auto categories = home->categories()->categories();
        QVERIFY(categories.size() > 2);
        QVERIFY(!app.isCheckedForTools(u"filterCategory2"_s));
        QVERIFY(app.act(u"filterCategory2"_s, QAccessibleActionInterface::toggleAction()));
        QTRY_COMPARE(books->title(), u"Semua Buku "_s + categories.at(2).nama.value_or(QString()));
        QTRY_VERIFY(app.isCheckedForTools(u"filterCategory2"_s));
        QVERIFY(app.click(u"filterCategory1"_s));
        const QString second = categories.at(1).nama.value_or(QString());
        QTRY_COMPARE(books->title(), u"Semua Buku "_s + second);
        QTRY_VERIFY(app.isCheckedForTools(u"filterCategory1"_s));
        QVERIFY(!app.isCheckedForTools(u"filterCategory2"_s));
        QTRY_VERIFY(app.isShown(u"hapusButton"_s));
        app.shoot(u"books-filter"_s, u"booksPage"_s);
        QVERIFY(app.click(u"tutupButton"_s));
        QTRY_COMPARE(nav->currentName(), u"/books"_s);
        const QStringList inSecond = serviceTitles(
            *session, home->categories()->categories().at(1).id.value_or(QString()).toStdString());
        QTRY_COMPARE(titlesOf(books->books()), inSecond.mid(0, 12));
        // The books of this category may all cost the same: then the order stays as it came.
        sortsByPriceBothWays(u"booksSortButton"_s, books->books(), true, &moved);
        if (QTest::currentTestFailed())
            return;
        // The search bar, typed into.
        QVERIFY(app.click(u"booksSearchButton"_s));
        QTRY_VERIFY(app.isShown(u"listSearchField"_s));
        QVERIFY(app.type(u"listSearchField"_s, u"zzzz tidak ada"_s));
        QTRY_VERIFY(app.isShown(u"bookListEmpty"_s));
        QVERIFY(app.click(u"listBackButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});

        // One category, paged to its very end.
        QVERIFY(reveal(u"categoryCell0"_s));
        QVERIFY(app.click(u"categoryCell0"_s));
        QTRY_COMPARE(nav->currentName(), u"/category"_s);
        QTRY_VERIFY(app.isShown(u"listBookCard0"_s));
        auto *category = shown<CategoryController>();
        QVERIFY(category);
        QCOMPARE(category->title(),
                 home->categories()->categories().at(0).nama.value_or(QString()));
        QQuickItem *grid = app.find(u"bookGridView"_s);
        QVERIFY(grid);
        for (int reach = 0; reach < 6; ++reach) {
            QTRY_VERIFY(!category->isLoadingMore());
            scrollToEnd(grid);
            QTRY_VERIFY(!category->isLoadingMore());
        }
        QCOMPARE(titlesOf(category->books()), expected);
        app.shoot(u"category"_s, u"categoryPage"_s);

        // By title: A to Z, then Z to A.
        QStringList aToZ = expected;
        std::sort(aToZ.begin(), aToZ.end());
        QVERIFY(app.click(u"listSortButton"_s));
        QCOMPARE(titlesOf(category->books()), aToZ);
        QVERIFY(app.click(u"listSortButton"_s));
        std::reverse(aToZ.begin(), aToZ.end());
        QCOMPARE(titlesOf(category->books()), aToZ);

        // Back home, then the search.
        QVERIFY(app.click(u"listBackButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});
        QVERIFY(reveal(u"homeSearchButton"_s));
        QVERIFY(app.click(u"homeSearchButton"_s));
        QTRY_COMPARE(nav->currentName(), u"/search"_s);
        auto *search = shown<SearchPageController>();
        QVERIFY(search);
        QTRY_VERIFY(!search->books()->isLoading() && !search->books()->isRefreshing());
        QVERIFY(search->books()->count() > 0);

        QVERIFY(app.type(u"searchPageField"_s, u"ensiklopedia mini"_s));
        QTRY_COMPARE(titlesOf(search->books()), QStringList{u"Ensiklopedia Mini Nusantara"_s});
        QTRY_VERIFY(app.isShown(u"searchResult0"_s));
        app.shoot(u"search"_s, u"searchPage"_s);

        // Many results, sorted by price: highest first, then lowest first.
        QVERIFY(app.type(u"searchPageField"_s, u"a"_s));
        QTRY_VERIFY(search->books()->count() > 5 && !search->books()->isRefreshing() &&
                    !search->isSearchPending());
        sortsByPriceBothWays(u"searchSortButton"_s, search->books(), true, &moved);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(moved);

        // A card opens the book.
        QVERIFY(app.click(u"searchResult0"_s));
        QTRY_COMPARE(nav->currentName(), u"/book"_s);
    }
};

QTEST_MAIN(TestBookListsE2E)
#include "tst_book_lists_e2e.moc"
