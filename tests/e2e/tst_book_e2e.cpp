// The book screen, the wishlist and the token screen against the reference service, through
// the real window: borrow a book and land in the reader, rent with and without enough tokens,
// redeem a voucher and see the balance grow on the home screen, and keep a book in the
// wishlist and take it out again.
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/home/home_controller.h"
#include "shared/record_argument.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"

#include <QAccessible>
#include <QtTest>

using namespace Qt::StringLiterals;
using svctest::intAt;
using svctest::json;
using svctest::qs;
using svctest::textAt;

class TestBookE2E : public QObject {
    Q_OBJECT

    AppHarness app;
    svctest::Service::Session session;
    json entries;
    QStringList used;
    QString borrowedTitle;

    QString textOf(const QString &name) const {
        QQuickItem *item = app.find(name);
        return item ? item->property("text").toString() : QString();
    }
    static Navigator *nav() { return Navigator::instance(); }

    // A visible entry not used yet, with copies ready (or none) and a price of at least
    // `minPrice`.
    json pick(bool needsCopies, qint64 minPrice) {
        for (const auto &e : entries) {
            const json book = e.value("buku", json());
            const QString id = textAt(e, "id");
            if (e.value("isVisible", json()) != true || id.isEmpty() || used.contains(id) ||
                textAt(book, "id").isEmpty() || intAt(book, "jumlahHalaman") < 12)
                continue;
            if (needsCopies && intAt(e, "jumlahSiapPinjam") <= 0)
                continue;
            if (intAt(book, "hargaSewa") < minPrice)
                continue;
            used << id;
            return e;
        }
        return {};
    }

    // Signs the member in through the stored sign-in and opens the tab frame.
    void signIn(const char *username) {
        auto s = app.storeSignIn(username);
        QVERIFY2(s, qPrintable(app.error()));
        session = *s;
        nav()->clearAndOpen(Routes::home);
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bookCard0"_s), 20000);
        entries = app.service().allEntries(session.libraryId, session.access);
        QVERIFY(!entries.empty());
    }

    qint64 balance() {
        const auto r = app.service().get("/auth/profile", session.access);
        const QString token = textAt(r.result(), "token");
        return token.section(u'.', 0, 0).toLongLong();
    }

    // Opens the book screen the way a list does, and waits for the book.
    void openBook(const json &entry) {
        QVERIFY(nav()->push(Routes::book, RecordArgument::toMap(entry)));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bacaBukuButton"_s), 10000);
        QCOMPARE(textOf(u"bookTitle"_s), textAt(entry["buku"], "judul"));
    }

    // Chooses an option in the sheet and sends it.
    // Chooses the option with a click, or with the "Toggle" an assistive tool sends.
    void submit(const QString &option, bool byTool = false) {
        QVERIFY(app.click(u"bacaBukuButton"_s));
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        QCOMPARE(nav()->currentName(), Routes::bookReadOptions);
        if (byTool) {
            QVERIFY(!app.isCheckedForTools(option));
            QVERIFY(app.act(option, QAccessibleActionInterface::toggleAction()));
            QTRY_VERIFY(app.isCheckedForTools(option));
        } else {
            QVERIFY(app.click(option));
        }
        QTRY_VERIFY(app.find(u"kirimButton"_s)->isEnabled());
        QVERIFY(app.click(u"kirimButton"_s));
    }

    // The home screen's balance, made visible.
    QString homeBalance() {
        if (textOf(u"balanceText"_s) == HomeController::kHiddenBalance)
            app.click(u"balanceEye"_s);
        return textOf(u"balanceText"_s);
    }

    void clickInside(const QString &card, const QString &child) {
        QQuickItem *holder = app.find(card);
        QVERIFY2(holder, qPrintable(card));
        // A card's parts (the bookmark waits for the wishlist) may show a moment after the card.
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = holder->findChild<QQuickItem *>(child)) && item->isVisible(),
                     qPrintable(child));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase() {
        QVERIFY2(app.start(), qPrintable(app.error()));
        QTRY_COMPARE_WITH_TIMEOUT(nav()->currentName(), Routes::authLibrary, 15000);
        signIn("siswa");
    }

    void borrowAndLandInTheReader() {
        const json entry = pick(true, 0);
        QVERIFY(!entry.is_null());
        openBook(entry);
        QVERIFY(app.isShown(u"sampelBukuButton"_s));
        QTRY_VERIFY(
            app.find(u"bookCover"_s)->findChild<QQuickItem *>(u"bookCoverImage"_s)->isVisible());
        app.shoot(u"book"_s, u"bacaBukuButton"_s);
        QVERIFY(app.click(u"bacaBukuButton"_s));
        QTRY_VERIFY(app.isShown(u"kirimButton"_s));
        app.shoot(u"options"_s, u"kirimButton"_s);
        QVERIFY(app.click(u"tutupButton"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::book);
        submit(u"optionPinjam"_s);
        QTRY_COMPARE_WITH_TIMEOUT(nav()->currentName(), Routes::read, 10000);
        QCOMPARE(Snackbar::instance()->message(), u"Buku berhasil ditambahkan ke Koleksi!"_s);
        borrowedTitle = textAt(entry["buku"], "judul");
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"pdfPage1"_s), 30000);
        // Closing the reader leads back to the book, which now only offers to read it.
        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::book);
        QTRY_VERIFY(!app.isShown(u"sampelBukuButton"_s));
        QVERIFY(app.click(u"bacaBukuButton"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::read);
        nav()->back();
        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::home);
    }

    // The collection tab was never opened in this run: the loan still reaches the member's local
    // rows, and the tab shows the book with its reading state at its first load.
    void aBorrowedBookReachesTheCollectionNeverOpened() {
        QVERIFY(!borrowedTitle.isEmpty());
        const QString member = qs(session.userId);
        const auto loanRow = [&]() -> std::optional<ModelBukuSql> {
            const auto rows = getBukuSQLite(member);
            if (rows)
                for (const ModelBukuSql &r : rows.value())
                    if (r.judul == borrowedTitle && r.tipe == u"Pinjam"_s)
                        return r;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(loanRow().has_value(), 10000);
        QCOMPARE(loanRow()->status, u"Belum Dibaca"_s);

        QTRY_VERIFY_WITH_TIMEOUT(app.isTabReady(2), 15000);
        QVERIFY(app.click(u"tabItem2"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"collectionCard0"_s), 15000);
        QQuickItem *card = nullptr;
        for (int i = 0; (card = app.find(u"collectionCard%1"_s.arg(i))); ++i)
            if (card->property("judul").toString() == borrowedTitle)
                break;
        QVERIFY2(card, "the borrowed book has no card");
        // The card reads its page from the local row: there is one, so it shows the book's pages.
        QTRY_COMPARE(card->property("pagesText").toString(),
                     u"Hal - 1 / %1"_s.arg(loanRow()->totalPages));
        QVERIFY(app.click(u"tabItem0"_s));
    }

    void aBookWithoutCover() {
        json entry;
        for (const auto &e : entries)
            if (e.value("isVisible", json()) == true &&
                textAt(e.value("buku", json()), "assetSampulId").isEmpty())
                entry = e;
        QVERIFY(!entry.is_null());
        openBook(entry);
        QQuickItem *cover = app.find(u"bookCover"_s);
        QVERIFY(cover->findChild<QQuickItem *>(u"bookCoverEmpty"_s)->isVisible());
        QVERIFY(!app.find(u"bookBackgroundImage"_s));
        app.shoot(u"book-nocover"_s, u"bacaBukuButton"_s);
        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::home);
    }

    void rentWithEnoughTokens() {
        const qint64 before = balance();
        const json entry = pick(false, 100);
        QVERIFY(!entry.is_null());
        const qint64 price = intAt(entry["buku"], "hargaSewa") / 100;
        QVERIFY(price > 0 && price <= before);
        openBook(entry);
        QVERIFY(app.click(u"bacaBukuButton"_s));
        QTRY_VERIFY(app.isShown(u"optionsBalance"_s));
        QVERIFY(textOf(u"optionsBalance"_s).startsWith(u"Sisa Token Anda %1"_s.arg(before)));
        QVERIFY(app.click(u"tutupButton"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::book);
        submit(u"optionSewa"_s);
        QTRY_COMPARE_WITH_TIMEOUT(nav()->currentName(), Routes::read, 10000);
        QCOMPARE(balance(), before - price);
        nav()->back();
        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::home);
        QTRY_COMPARE(homeBalance(), QString::number(before - price));
    }

    void redeemAndSeeTheBalanceGrow() {
        const qint64 before = balance();
        QTRY_COMPARE(homeBalance(), QString::number(before));
        QVERIFY(app.click(u"isiTokenButton"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::token);
        QTRY_COMPARE(textOf(u"tokenBalance"_s).contains(QString::number(before)), true);
        app.shoot(u"token"_s, u"isiVoucherButton"_s);
        QVERIFY(!app.find(u"isiVoucherButton"_s)->isEnabled());
        QVERIFY(app.type(u"voucherField"_s, u"TORAVI-25"_s));
        QTRY_VERIFY(app.find(u"isiVoucherButton"_s)->isEnabled());
        QVERIFY(app.click(u"isiVoucherButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Snackbar::instance()->message(), u"Voucher berhasil digunakan!"_s,
                                  10000);
        QCOMPARE(balance(), before + 25);
        QTRY_VERIFY(textOf(u"tokenBalance"_s).contains(QString::number(before + 25)));
        QVERIFY(!app.find(u"isiVoucherButton"_s)->isEnabled());
        // The same code a second time is refused, and stays for another try.
        QVERIFY(app.type(u"voucherField"_s, u"TORAVI-25"_s));
        QVERIFY(app.click(u"isiVoucherButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Snackbar::instance()->message(),
                                  u"Kode voucher sudah digunakan"_s, 10000);
        QCOMPARE(Snackbar::instance()->title(), u"Error 400"_s);
        QTRY_VERIFY(app.find(u"isiVoucherButton"_s)->isEnabled());

        // The places that sell vouchers: the member's library first.
        QVERIFY(app.click(u"voucherHowTo"_s));
        QTRY_VERIFY(app.isShown(u"tokenInfoCard1"_s));
        app.shoot(u"token-info"_s, u"tokenInfoCard1"_s);
        QVERIFY(app.click(u"tokenInfoBatal"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::token);

        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::home);
        QTRY_COMPARE(homeBalance(), QString::number(before + 25));
    }

    void keepABookInTheWishlist() {
        // Kept from the book screen's app bar.
        const json entry = pick(false, 0);
        QVERIFY(!entry.is_null());
        const QString title = textAt(entry["buku"], "judul");
        openBook(entry);
        QTRY_VERIFY(app.isShown(u"bookWishlistButton"_s));
        QVERIFY(!app.find(u"bookWishlistButton"_s)->property("filled").toBool());
        QVERIFY(app.click(u"bookWishlistButton"_s));
        QTRY_VERIFY(app.find(u"bookWishlistButton"_s)->property("filled").toBool());
        nav()->back();
        QCOMPARE(nav()->currentName(), Routes::home);
        // The wishlist tab shows it.
        QTest::keyClick(app.window(), Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(app.isShown(u"wishlistCard0"_s));
        QCOMPARE(app.find(u"wishlistCard0"_s)
                     ->findChild<QQuickItem *>(u"bookCardTitle"_s)
                     ->property("text")
                     .toString(),
                 title);
        app.shoot(u"wishlist"_s, u"wishlistCard0"_s);
        // Out again, after "Hapus".
        clickInside(u"wishlistCard0"_s, u"bookCardWishlist"_s);
        QTRY_VERIFY(app.isShown(u"wishlistRemoveQuestion"_s));
        QVERIFY(textOf(u"wishlistRemoveQuestion"_s).contains(title.toHtmlEscaped()));
        QVERIFY(app.click(u"wishlistRemoveYes"_s));
        QTRY_VERIFY(app.isShown(u"wishlistEmpty"_s));
        QCOMPARE(textOf(u"emptyListText"_s), u"Anda belum mempunyai wishlist buku"_s);
        QTest::keyClick(app.window(), Qt::Key_1, Qt::ControlModifier);
    }

    void rentWithoutEnoughTokens() {
        signIn("andi");
        QCOMPARE(balance(), 0);
        const json entry = pick(false, 100);
        QVERIFY(!entry.is_null());
        openBook(entry);
        submit(u"optionSewa"_s, true);
        QTRY_VERIFY_WITH_TIMEOUT(
            Snackbar::instance()->message().startsWith(u"Token Anda tidak mencukupi"_s), 10000);
        // The sheet stays, ready for another choice.
        QCOMPARE(nav()->currentName(), Routes::bookReadOptions);
        QTRY_VERIFY(app.find(u"kirimButton"_s)->isEnabled());
        QVERIFY(app.click(u"tutupButton"_s));
        QTRY_COMPARE(nav()->currentName(), Routes::book);
        QVERIFY(app.isShown(u"sampelBukuButton"_s));
    }
};

QTEST_MAIN(TestBookE2E)
#include "tst_book_e2e.moc"
