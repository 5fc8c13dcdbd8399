// The book screen's controller against a loopback server: loading, the collection check, the
// read options and what a borrowing or a rental leads to, refusals and a member who leaves.
#include "api/api_client.h"
#include "book_world.h"
#include "collection_fixture.h"
#include "controller_bed.h"
#include "presentation/book/book_controller.h"
#include "presentation/collection/collection_controller.h"
#include "presentation/profile/profile_controller.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/routes.h"

#include <QElapsedTimer>

using namespace book_test;

// Runs the book screen's controller against a loopback ScriptServer prepared by ControllerBed.
// Each test pushes the book route, builds a BookController on the navigator, hands it the route
// argument and awaits load(), which fetches the entry and then the collection check. The tests
// then drive the read-options sheet (show, choose, submit, close), borrowing, renting and reading.
// They observe the navigation stack, the snackbar, the requests sent and the shared profile and
// session. A per-test ProfileController lets balance updates reach the book controller. The
// metatype declaration lets Reply values travel in data-driven columns.
Q_DECLARE_METATYPE(Reply)

class TestBookController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // Rebuilt in every init and released in cleanup before the bed is torn down, since it is built
    // on the navigator.
    std::unique_ptr<ProfileController> profile;

    std::unique_ptr<BookController> open(const QVariantMap &arg = argument()) {
        // The route is pushed before the controller is built, so the stack already holds the book
        // screen that the sheet and the reader go on top of.
        nav->push(Routes::book, arg);
        auto c = std::make_unique<BookController>(nav.get());
        c->setRouteArgument(arg);
        // load() is awaited, so every test starts after the entry fetch and the collection check
        // have been answered.
        QCoro::waitFor(c->load());
        return c;
    }

private slots:
    void init() {
        // Default answers are installed for the whole world and then for the book paths.
        // Individual tests override single paths with server->on.
        scriptWorld(serve());
        scriptBook(*server);
        navigate(Routes::home);
        // The member is stored as signed in before the profile controller is built.
        QVERIFY(storeSignedIn());
        profile = std::make_unique<ProfileController>(nav.get());
        QVERIFY(quietSnackbar());
    }

    void cleanup() {
        // The profile goes first because it holds the navigator that tearDown disposes of.
        profile.reset();
        tearDown();
    }

    // What the screen shows comes from the entry fetched again, not from the one handed over.
    void theFetchedBookIsShown() {
        auto c = open();
        QVERIFY(c->hasBook());
        QCOMPARE(c->judul(), u"Laskar Ilmu"_s);
        QCOMPARE(c->penulis(), u"Sari Dewi"_s);
        QCOMPARE(c->sampulId(), u"cov-1"_s);
        QStringList facts;
        // Each fact becomes "label=value", so the order and the texts are compared in a single
        // list.
        for (const QVariant &f : c->facts())
            facts << f.toMap().value(u"label"_s).toString() + u"="_s +
                         f.toMap().value(u"value"_s).toString();
        // A missing E-ISBN is shown as "-".
        QCOMPARE(facts, (QStringList{u"Jumlah Halaman=120"_s, u"Penerbit=Penerbit Nyata"_s,
                                     u"Tahun Terbit=2021"_s, u"Bahasa=Indonesia"_s, u"ISBN=978-1"_s,
                                     u"E-ISBN=-"_s}));
        // The publisher name comes from a different field than the Penerbit fact, so the two texts
        // differ.
        QCOMPARE(c->penerbitNama(), u"Penerbit Satu"_s);
        // Entry first, then the collection check, with the book's own id.
        QList<QByteArray> asked;
        // Only the entry path and the collection-check paths are kept, in the order they arrived.
        for (const ScriptServer::Request &r : server->requests())
            if (r.path == kOneEntry || r.path.startsWith("/koleksi/check/"))
                asked << r.path;
        // The check is sent only after the entry has been fetched.
        QCOMPARE(asked, (QList<QByteArray>{kOneEntry, kCollectionCheck}));
        // The wishlist button gets the entry in the wishlist's form.
        QCOMPARE(c->wishlistItem().toMap().value(u"id"_s).toString(), u"bp-1"_s);
    }

    void inCollectionShowsOneButton_data() {
        // A 200 answer means held even when its body is empty. A 404 or a 500 both mean not held.
        QTest::addColumn<Reply>("check");
        QTest::addColumn<bool>("held");
        QTest::newRow("held") << result({{"id", "k-1"}}) << true;
        QTest::newRow("held, empty answer") << Reply::text(200, "", "application/json") << true;
        QTest::newRow("not held") << message(404, "Tidak ada") << false;
        QTest::newRow("check fails") << message(500, "Rusak") << false;
    }
    void inCollectionShowsOneButton() {
        QFETCH(Reply, check);
        QFETCH(bool, held);
        server->on(kCollectionCheck, check);
        auto c = open();
        QCOMPARE(c->isInCollection(), held);
        // A failed check says nothing.
        QVERIFY(!Snackbar::instance()->isVisible());
    }

    void aBookThatCannotBeFetchedStaysHidden_data() {
        QTest::addColumn<QVariantMap>("arg");
        QTest::addColumn<bool>("asked");
        // A refused fetch still asks once. An empty entry id or an empty book id never asks at
        // all.
        QTest::newRow("refused") << argument() << true;
        QTest::newRow("no entry id") << argument("") << false;
        QTest::newRow("no book id") << argument("bp-1", "") << false;
    }
    void aBookThatCannotBeFetchedStaysHidden() {
        QFETCH(QVariantMap, arg);
        QFETCH(bool, asked);
        server->on(kOneEntry, message(404, "Tidak ditemukan"));
        auto c = open(arg);
        QVERIFY(!c->hasBook());
        // The error snackbar has no title, only the generic text.
        expectSnack(QString(), u"Terjadi kesalahan"_s);
        QCOMPARE(server->requestsTo(kOneEntry).size(), asked ? 1 : 0);
        // The wishlist button still has an item to stand for.
        QVERIFY(c->wishlistItem().isValid());
    }

    void noCopiesDisablesPinjam() {
        server->on(kOneEntry, result(oneEntry(0)));
        auto c = open();
        QCOMPARE(c->availableText(), u"Tersedia: 0"_s);
        // With no copies, choosing Borrow is ignored and the selection stays None. Rent is still
        // possible.
        QVERIFY(!c->canBorrow());
        c->chooseOption(BookController::ReadOption::Borrow);
        QCOMPARE(c->selectedOption(), BookController::ReadOption::None);
        QCOMPARE(c->submitState(), int(ButtonState::Disable));
        c->chooseOption(BookController::ReadOption::Rent);
        QCOMPARE(c->selectedOption(), BookController::ReadOption::Rent);
        QCOMPARE(c->submitState(), int(ButtonState::Enable));
    }

    void rentalPriceInTokens_data() {
        // The token count is harga divided by 100, rounded down: 199 gives 1, 250 gives 2 and 99
        // gives 0. A missing price also gives 0.
        QTest::addColumn<int>("harga");
        QTest::addColumn<QString>("text");
        QTest::newRow("199") << 199 << u"(1 Token)"_s;
        QTest::newRow("250") << 250 << u"(2 Token)"_s;
        QTest::newRow("99") << 99 << u"(0 Token)"_s;
        QTest::newRow("absent") << -1 << u"(0 Token)"_s;
    }
    void rentalPriceInTokens() {
        QFETCH(int, harga);
        QFETCH(QString, text);
        // A negative harga in the row sends a null price instead of a number.
        server->on(kOneEntry, result(oneEntry(3, harga < 0 ? Json() : Json(harga))));
        auto c = open();
        QCOMPARE(c->rentText(), text);
    }

    // The sheet reads the balance from the shared profile and follows it.
    void theBalanceFollowsTheProfile() {
        auto c = open();
        // Before the profile is fetched, the balance reads "0".
        QCOMPARE(c->balanceText(), u"0"_s);
        QSignalSpy changed(c.get(), &BookController::balanceChanged);
        QVERIFY(QCoro::waitFor(profile->fetchProfile()));
        // One profile fetch gives exactly one balanceChanged signal, and the text is then
        // formatted with two decimals.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c->balanceText(), u"150.00"_s);
    }

    void kirimWaitsForAChoiceAndASecond() {
        server->on(kPinjam, Reply::json(201, {{"result", {{"id", "pj-1"}}}}).delayed(200));
        auto c = open();
        c->showOptions();
        QCOMPARE(nav->currentName(), Routes::bookReadOptions);
        QCOMPARE(c->submitState(), int(ButtonState::Disable));
        // Without a chosen option, submitting does nothing and the button stays disabled.
        c->submitOption();
        QCOMPARE(c->submitState(), int(ButtonState::Disable));

        c->chooseOption(BookController::ReadOption::Borrow);
        QCOMPARE(c->submitState(), int(ButtonState::Enable));
        QElapsedTimer clock;
        clock.start();
        qint64 sentAfter = -1;
        // Records the time of the first Pinjam request, counted from just before the submit below.
        connect(server.get(), &ScriptServer::requestReceived, this, [&] {
            if (sentAfter < 0 && server->requests().last().path == kPinjam)
                sentAfter = clock.elapsed();
        });
        c->submitOption();
        // The button turns to Loading at once, before the pause and before the request.
        QCOMPARE(c->submitState(), int(ButtonState::Loading));
        // While it is busy the options do not react, nor does a second tap.
        c->chooseOption(BookController::ReadOption::Rent);
        QCOMPARE(c->selectedOption(), BookController::ReadOption::Borrow);
        c->submitOption();
        // The 200 ms delayed answer brings the button back to Enable.
        QTRY_COMPARE(c->submitState(), int(ButtonState::Enable));
        // The request leaves no earlier than kSubmitPauseMs after the tap.
        QVERIFY2(sentAfter >= BookController::kSubmitPauseMs,
                 qPrintable(QString::number(sentAfter)));
        QCOMPARE(server->requestsTo(kPinjam).size(), 1);
    }

    void borrowingOpensTheReaderInPlaceOfTheSheet_data() {
        QTest::addColumn<BookController::ReadOption>("option");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // Pinjam sends the entry's id, while Sewa sends the book's own id.
        QTest::newRow("pinjam") << BookController::ReadOption::Borrow << kPinjam
                                << QByteArray(R"({"bukuPerpustakaanId":"bp-1"})");
        QTest::newRow("sewa") << BookController::ReadOption::Rent << kSewa
                              << QByteArray(R"({"bukuId":"b-1"})");
    }
    void borrowingOpensTheReaderInPlaceOfTheSheet() {
        QFETCH(BookController::ReadOption, option);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // Held once acquired.
        server->onSequence(kCollectionCheck, {message(404, "Tidak ada"), result({{"id", "k-1"}})});
        auto c = open();
        QVERIFY(!c->isInCollection());
        c->showOptions();
        c->chooseOption(option);
        // The reader takes the sheet's place, so the stack depth stays the same.
        const int depth = nav->depth();
        QCoro::waitFor(c->submit());

        QCOMPARE(server->requestsTo(path).size(), 1);
        QCOMPARE(server->requestsTo(path).first().body, body);
        expectSnack(QString(), u"Buku berhasil ditambahkan ke Koleksi!"_s);
        QCOMPARE(nav->currentName(), Routes::read);
        QCOMPARE(nav->depth(), depth);
        QCOMPARE(nav->currentArgument().toMap(),
                 (QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, u"read"_s}}));
        QVERIFY(c->isInCollection());
        QCOMPARE(c->submitState(), int(ButtonState::Enable));
        // The balance is fetched again.
        QTRY_COMPARE(server->requestsTo(kProfile).size(), 1);
        QTRY_VERIFY(profile->hasProfile());
        // Closing the reader leads back to the book screen.
        nav->back();
        QCOMPARE(nav->currentName(), Routes::book);
    }

    // The member leaves the reader and the book screen before the collection check answers:
    // the balance the rent changed is fetched all the same, for the home screen to show.
    void theBalanceIsFetchedWhenTheBookScreenIsLeftAtOnce() {
        auto c = open();
        const qsizetype checks = server->requestsTo(kCollectionCheck).size();
        // Holding the check keeps its answer back until release, so the controller can be
        // destroyed before that answer arrives.
        server->hold(kCollectionCheck);
        c->showOptions();
        c->chooseOption(BookController::ReadOption::Rent);
        // Controller::start runs the submit without waiting for it.
        Controller::start(c->submit());
        QTRY_COMPARE(nav->currentName(), Routes::read);
        QTRY_COMPARE(server->requestsTo(kCollectionCheck).size(), checks + 1);
        // The controller is destroyed while the check is still held, yet the profile fetch still
        // happens.
        c.reset();
        QTRY_COMPARE(server->requestsTo(kProfile).size(), 1);
        QTRY_VERIFY(profile->hasProfile());
        // The session shows the balance without decimals, unlike the book sheet's "150.00".
        QCOMPARE(registry->session()->balanceText(), u"150"_s);
        // The check's answer still arrives, to nobody, before the next test's service starts.
        server->on(kCollectionCheck, result({{"id", "k-1"}}));
        QSignalSpy answered(APIClient::instance(), &APIClient::serviceAnswered);
        server->release(kCollectionCheck);
        // Waiting for the answer keeps it from reaching the next test's service.
        QTRY_COMPARE(answered.size(), 1);
    }

    // The collection tab was never opened: the loan still reaches the member's local rows at once,
    // and a collection opened afterwards finds them before its own first request.
    void aBorrowingReachesTheLocalRowsWithTheCollectionNeverShown() {
        // Uses a temporary database home and cache folder, so the local rows start empty and are
        // removed afterwards.
        ScopedDatabaseHome db;
        QTemporaryDir cache;
        registry->session()->setCacheFolder(cache.path());
        QVERIFY(storePrefs({{PrefKey::idUser, u"u-1"_s}}));
        registry->session()->setStoredLibraryId(QString::fromLatin1(kLibraryId));
        const QByteArray collection = "/koleksi/" + QByteArray(kLibraryId);
        // The collection path answers with one page holding a single entry.
        server->on(collection, collection_test::page({collection_test::entryJson("ba-1")}));
        server->onSequence(kCollectionCheck, {message(404, "Tidak ada"), result({{"id", "k-1"}})});
        auto c = open();
        c->showOptions();
        c->chooseOption(BookController::ReadOption::Borrow);
        QCoro::waitFor(c->submit());

        // After the loan, one local row of type Pinjam appears, fetched with a single request to
        // the collection path.
        QTRY_COMPARE(collection_test::rowsOf().size(), 1);
        const ModelBukuSql row = collection_test::rowsOf().first();
        QCOMPARE(row.idBuku, u"b-ba-1"_s);
        QCOMPARE(row.tipe, u"Pinjam"_s);
        QCOMPARE(server->requestsTo(collection).size(), 1);

        // A collection controller built afterwards finds the rows as soon as it is constructed.
        CollectionController tab(nav.get());
        QVERIFY(tab.localRows());
        QCOMPARE(tab.localRows()->size(), 1);
        QCOMPARE(tab.localRows()->first().idBuku, u"b-ba-1"_s);
    }

    void aRefusalKeepsTheSheet_data() {
        // A server message is shown as it is. A 500 without one gives the generic text, and a
        // dropped answer gives the connection text.
        QTest::addColumn<BookController::ReadOption>("option");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("not enough tokens")
            << BookController::ReadOption::Rent << message(400, "Token Anda tidak mencukupi")
            << u"Token Anda tidak mencukupi"_s;
        QTest::newRow("no copies left")
            << BookController::ReadOption::Borrow << message(400, "Stok habis") << u"Stok habis"_s;
        QTest::newRow("no message") << BookController::ReadOption::Borrow
                                    << Reply::json(500, {{"error", "x"}}) << u"Terjadi Kesalahan"_s;
        QTest::newRow("no answer") << BookController::ReadOption::Rent
                                   << Reply::json(201, {}).endingWith(Reply::Ending::Drop)
                                   << u"Terjadi kesalahan koneksi"_s;
    }
    void aRefusalKeepsTheSheet() {
        QFETCH(BookController::ReadOption, option);
        QFETCH(Reply, answer);
        QFETCH(QString, text);
        // Both paths get the same reply, so either option meets it.
        server->on(kPinjam, answer);
        server->on(kSewa, answer);
        auto c = open();
        c->showOptions();
        c->chooseOption(option);
        QCoro::waitFor(c->submit());
        expectSnack(QString(), text);
        // After a refusal the sheet stays open with the option still chosen, and no profile fetch
        // is made.
        QCOMPARE(nav->currentName(), Routes::bookReadOptions);
        QCOMPARE(c->submitState(), int(ButtonState::Enable));
        QCOMPARE(c->selectedOption(), option);
        QVERIFY(!c->isInCollection());
        QCOMPARE(server->requestsTo(kProfile).size(), 0);
    }

    // The member closes the sheet while the request is on its way: the reader opens over the
    // book screen, which stays below it.
    void aSheetClosedMeanwhileLeavesTheBookScreen() {
        // The 300 ms delay lets the sheet close before the answer arrives.
        server->on(kPinjam, Reply::json(201, {{"result", {{"id", "pj-1"}}}}).delayed(300));
        auto c = open();
        c->showOptions();
        c->chooseOption(BookController::ReadOption::Borrow);
        c->submitOption();
        c->closeOptions();
        // Closing the sheet returns to the book screen at once, while the request is still
        // pending.
        QCOMPARE(nav->currentName(), Routes::book);
        QTRY_COMPARE(nav->currentName(), Routes::read);
        // The reader is pushed on top of the book screen, so the last two routes are book then
        // read.
        QCOMPARE(nav->names().mid(nav->depth() - 2), (QStringList{Routes::book, Routes::read}));
    }

    // The member leaves the screen during the pause: nothing is sent.
    void leavingDuringThePauseSendsNothing() {
        auto c = open();
        c->showOptions();
        c->chooseOption(BookController::ReadOption::Borrow);
        c->submitOption();
        // The controller is destroyed during the pause, before anything has been sent.
        c.reset();
        // Waiting 300 ms past the pause leaves time for any request that might still go out.
        QTest::qWait(BookController::kSubmitPauseMs + 300);
        QCOMPARE(server->requestsTo(kPinjam).size(), 0);
    }

    void readingOpensTheReader_data() {
        QTest::addColumn<bool>("sample");
        QTest::newRow("whole book") << false;
        QTest::newRow("sample") << true;
    }
    void readingOpensTheReader() {
        QFETCH(bool, sample);
        auto c = open();
        // Both calls open the reader with the book's id; only the type differs, sample or read.
        sample ? c->readSample() : c->readBook();
        QCOMPARE(nav->currentName(), Routes::read);
        QCOMPARE(
            nav->currentArgument().toMap(),
            (QVariantMap{{u"asset"_s, u"b-1"_s}, {u"type"_s, sample ? u"sample"_s : u"read"_s}}));
    }
};

QTEST_MAIN(TestBookController)
#include "tst_book_controller.moc"
