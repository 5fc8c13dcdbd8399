// The help screen's controller against a loopback service: the questions and their "-" defaults,
// the accordion, a failed load that keeps the placeholders, reloads that overtake each other or
// outlive the screen, and the two support chats.
#include "api/api_client.h"
#include "controller_bed.h"
#include "presentation/faq/faq_controller.h"
#include "shared/launch_url.h"
#include "shared/snackbar.h"
#include "sign_in_fixture.h"

#include <QAbstractItemModelTester>
#include <QPointer>

using namespace signin_test;
using Json = nlohmann::ordered_json;

namespace {

// Drives FAQController against a loopback service that each test scripts before calling load,
// toggle or refresh, then reads the rows back through the FaqListModel roles. init builds a fresh
// controller for every test and wraps its model in QAbstractItemModelTester, so any inconsistent
// row or dataChanged signal fails the test at once. cleanup destroys the tester before the
// controller whose model it watches, then resets the link opener and closes the shared Snackbar so
// the next test starts clean. The helpers build the {result:{listFAQ:[...]}} body, where a
// discarded JSON value leaves a key out entirely.
Json question(const char *id, const Json &pertanyaan, const Json &jawaban) {
    Json q = {{"id", id}, {"createdAt", "2024-03-01T08:00:00.000Z"}};
    if (!pertanyaan.is_discarded())
        q["pertanyaan"] = pertanyaan;
    if (!jawaban.is_discarded())
        q["jawaban"] = jawaban;
    return q;
}

// question() checks for this discarded marker to omit a key, which is different from nullptr:
// nullptr is sent as JSON null. This lets tests cover both the absent case and the null case.
const Json kAbsent = Json(Json::value_t::discarded);

// Puts the records into the listFAQ array in the order given, with status 200. A nonzero delayMs
// makes the server hold the reply, so a load can still be in flight when the test acts.
Reply questions(std::initializer_list<Json> list, int delayMs = 0) {
    Json array = Json::array();
    for (const Json &q : list)
        array.push_back(q);
    return Reply::json(200, {{"result", {{"listFAQ", array}}}}).delayed(delayMs);
}

// Three complete records with ids f1 to f3. The tests map row r to id f(r+1), so this order
// matters.
Reply threeQuestions(int delayMs = 0) {
    return questions(
        {question("f1", "Bagaimana cara meminjam buku?", "Buka buku lalu tekan Pinjam."),
         question("f2", "Apa itu Token TORAVI?", "Mata uang untuk menyewa buku."),
         question("f3", "Lupa password?", "Gunakan Lupa Password.")},
        delayMs);
}

} // namespace

// Lets Reply values pass through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Reply)

class TestFaqController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // cleanup resets this only after tester, because the tester watches this controller's model.
    std::unique_ptr<FAQController> controller;
    std::unique_ptr<QAbstractItemModelTester> tester;

    FaqListModel *faqs() const { return controller->faqs(); }
    // Reads one role for every row as strings, in row order, so a whole column can be checked with
    // one QCOMPARE.
    QStringList column(int role) const {
        QStringList out;
        for (int row = 0; row < faqs()->count(); ++row)
            out << faqs()->data(faqs()->index(row), role).toString();
        return out;
    }
    QList<bool> openFlags() const {
        QList<bool> out;
        for (int row = 0; row < faqs()->count(); ++row)
            out << faqs()->data(faqs()->index(row), FaqListModel::IsOpenRole).toBool();
        return out;
    }

private slots:
    void init() {
        serve();
        controller = std::make_unique<FAQController>();
        tester = std::make_unique<QAbstractItemModelTester>(
            controller->faqs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup() {
        tester.reset();
        controller.reset();
        tearDown();
        Links::setOpener({});
        Snackbar::instance()->close();
        // QTRY waits until the snackbar is really hidden, so the next test never starts with it
        // still visible.
        QTRY_VERIFY(!Snackbar::instance()->isVisible());
    }

    // f2 has no jawaban, f3 has no pertanyaan and a null jawaban, and f4 has a whitespace-only
    // pertanyaan and an empty jawaban. The expected columns show every one of these as "-".
    void questionsArriveInServerOrderWithDashesForWhatIsMissing() {
        server->on("/faq",
                   questions({question("f1", "Pertama?", "Jawaban pertama"),
                              question("f2", "Kedua?", kAbsent), question("f3", kAbsent, nullptr),
                              question("f4", "   ", "")}));
        // The model already reports loading before load() is awaited, so a new controller starts
        // in the loading state.
        QVERIFY(faqs()->isLoading());
        QVERIFY(QCoro::waitFor(controller->load()));
        QVERIFY(!faqs()->isLoading());
        QCOMPARE(column(FaqListModel::PertanyaanRole),
                 (QStringList{u"Pertama?"_s, u"Kedua?"_s, u"-"_s, u"-"_s}));
        QCOMPARE(column(FaqListModel::JawabanRole),
                 (QStringList{u"Jawaban pertama"_s, u"-"_s, u"-"_s, u"-"_s}));
        QCOMPARE(openFlags(), (QList<bool>{false, false, false, false}));
        // -1 means no answer is open.
        QCOMPARE(controller->currentIndex(), -1);
        const auto sent = server->requestsTo("/faq");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
    }

    // result has no listFAQ key at all, yet the load still succeeds, with zero rows.
    void anEmptyListShowsNoQuestionsAndNoPlaceholders() {
        server->on("/faq", Reply::json(200, {{"result", Json::object()}}));
        QVERIFY(QCoro::waitFor(controller->load()));
        QVERIFY(!faqs()->isLoading());
        QCOMPARE(faqs()->count(), 0);
    }

    // Taps on questions as a member makes them, and which answers are open after each.
    void accordionKeepsAtMostOneAnswerOpen_data() {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<bool>>("open");
        QTest::addColumn<int>("current");
        QTest::newRow("nothing tapped") << QList<int>{} << QList<bool>{false, false, false} << -1;
        QTest::newRow("one tap opens") << QList<int>{1} << QList<bool>{false, true, false} << 1;
        QTest::newRow("tapping the open one closes it")
            << QList<int>{1, 1} << QList<bool>{false, false, false} << -1;
        QTest::newRow("another one switches the open answer")
            << QList<int>{0, 2} << QList<bool>{false, false, true} << 2;
        QTest::newRow("switch, then close the new one")
            << QList<int>{0, 2, 2} << QList<bool>{false, false, false} << -1;
        // Taps 3 and -1 fall outside the three rows and are ignored, so row 0 stays open and
        // current stays 0.
        QTest::newRow("a tap outside the list changes nothing")
            << QList<int>{0, 3, -1} << QList<bool>{true, false, false} << 0;
    }
    // Every tap goes straight to toggle. Afterwards the open flags, currentIndex and the model's
    // openRow must all agree, and currentFAQ must hold id f(current+1).
    void accordionKeepsAtMostOneAnswerOpen() {
        QFETCH(QList<int>, taps);
        QFETCH(QList<bool>, open);
        QFETCH(int, current);
        server->on("/faq", threeQuestions());
        QVERIFY(QCoro::waitFor(controller->load()));
        for (const int row : taps)
            controller->toggle(row);
        QCOMPARE(openFlags(), open);
        QCOMPARE(controller->currentIndex(), current);
        QCOMPARE(controller->faqs()->openRow(), current);
        QCOMPARE(controller->currentFAQ().has_value(), current >= 0);
        if (current >= 0)
            QCOMPARE(controller->currentFAQ()->id, std::optional(u"f%1"_s.arg(current + 1)));
    }

    void switchingTellsTheViewWhichRowsChanged() {
        server->on("/faq", threeQuestions());
        QVERIFY(QCoro::waitFor(controller->load()));
        // Both spies start after the load, so only the two toggles are counted.
        QSignalSpy changed(faqs(), &QAbstractItemModel::dataChanged);
        QSignalSpy current(controller.get(), &FAQController::currentFAQChanged);
        controller->toggle(0);
        controller->toggle(2);
        // There is one currentFAQChanged per toggle, even though the second toggle changes two
        // rows.
        QCOMPARE(current.size(), 2);
        // Opening 0; then closing 0 and opening 2.
        QList<int> rows;
        for (const auto &args : changed)
            rows << args.at(0).toModelIndex().row();
        QCOMPARE(rows, (QList<int>{0, 0, 2}));
    }

    // A refresh brings new records: the answer that was open is no longer in the list, so all
    // are closed, although the controller still remembers the old question.
    void refreshClosesTheOpenAnswer() {
        server->on("/faq", threeQuestions());
        QVERIFY(QCoro::waitFor(controller->load()));
        controller->toggle(1);
        QSignalSpy current(controller.get(), &FAQController::currentFAQChanged);
        QVERIFY(QCoro::waitFor(controller->load()));
        QCOMPARE(openFlags(), (QList<bool>{false, false, false}));
        QCOMPARE(controller->currentIndex(), -1);
        // At least one change of the current question must be announced; the exact number is not
        // fixed.
        QVERIFY(current.size() >= 1);
        QCOMPARE(controller->currentFAQ()->id, std::optional(u"f2"_s));
        // After the reload, toggling row 1 opens it as a closed row rather than closing it.
        controller->toggle(1);
        QCOMPARE(openFlags(), (QList<bool>{false, true, false}));
    }

    void failedLoadKeepsThePlaceholdersAndShowsOneSnackbar_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Nothing is scripted here. The API points at an address that cannot be reached, and the
        // resulting snackbar has an empty title.
        QTest::newRow("no connection")
            << false << Reply{} << QString() << u"Terjadi kesalahan koneksi"_s;
        QTest::newRow("server refuses") << true << message(403, "Anda tidak memiliki akses")
                                        << u"Error 403"_s << u"Anda tidak memiliki akses"_s;
        QTest::newRow("server fault without a message")
            << true << Reply::text(500, "Internal Server Error") << u"Error 500"_s
            << u"Terjadi Kesalahan"_s;
        // listFAQ is a string instead of an array. The status is 200 but the body cannot be read,
        // so the title is Error 200 and the message is the client's fixed text.
        QTest::newRow("an answer that cannot be read")
            << true << Reply::json(200, {{"result", {{"listFAQ", "bukan daftar"}}}})
            << u"Error 200"_s << APIClient::unreadableAnswerMessage();
    }
    void failedLoadKeepsThePlaceholdersAndShowsOneSnackbar() {
        QFETCH(bool, reachable);
        QFETCH(Reply, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        if (reachable)
            server->on("/faq", answer);
        else
            pointApiAt(unreachableUrl());
        // Counting from the value before the load keeps this check independent of snackbars shown
        // by earlier tests.
        const int shownBefore = Snackbar::instance()->shownCount();

        QVERIFY(!QCoro::waitFor(controller->load()));
        // A failed load leaves the model loading with no rows, and that state keeps the
        // placeholders on screen.
        QVERIFY(faqs()->isLoading());
        QCOMPARE(faqs()->count(), 0);
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
        QCOMPARE(Snackbar::instance()->title(), title);
        QCOMPARE(Snackbar::instance()->message(), message);
        QCOMPARE(Snackbar::instance()->color(), QColor(0xF4, 0x43, 0x36)); // red

        // Pulling down tries again.
        pointApiAt(server->url());
        server->on("/faq", threeQuestions());
        // refresh is not awaited. The model returns to loading at once, and the test polls until
        // the three rows arrive.
        controller->refresh();
        QVERIFY(faqs()->isLoading());
        QTRY_COMPARE(faqs()->count(), 3);
        QVERIFY(!faqs()->isLoading());
        // A successful retry adds no further snackbar.
        QCOMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
    }

    // A failed refresh after a good load: the list goes, the placeholders come back.
    void failedRefreshBringsThePlaceholdersBack() {
        // The first request receives the good list and the second receives the 503.
        server->onSequence("/faq", {threeQuestions(), message(503, "Coba lagi")});
        QVERIFY(QCoro::waitFor(controller->load()));
        controller->toggle(0);
        // The failed reload empties the list and also drops the row that toggle(0) opened.
        QVERIFY(!QCoro::waitFor(controller->load()));
        QVERIFY(faqs()->isLoading());
        QCOMPARE(faqs()->count(), 0);
        QCOMPARE(controller->currentIndex(), -1);
    }

    // Two pulls in a row: only the answer of the last one counts, whichever arrives last.
    void aLaterReloadWinsOverAnEarlierSlowerOne() {
        server->onSequence("/faq",
                           {questions({question("old", "Lama?", "Lama")}, 400), threeQuestions()});
        // This load is kept unawaited, and its one-record reply is held back for 400 ms.
        auto first = controller->load();
        // Waiting until the server has seen the first request keeps the two requests in order. The
        // sequence therefore gives the slow reply to the first load and the three records to the
        // second.
        QTRY_COMPARE(server->requestsTo("/faq").size(), 1);
        QVERIFY(QCoro::waitFor(controller->load()));
        QCOMPARE(faqs()->count(), 3);
        // The overtaken load reports false once its late reply arrives, and the three rows from
        // the newer load remain.
        QVERIFY(!QCoro::waitFor(std::move(first)));
        QCOMPARE(faqs()->count(), 3);
        QCOMPARE(column(FaqListModel::PertanyaanRole).first(), u"Bagaimana cara meminjam buku?"_s);
        // The late answer left the questions shown as they were: they still open.
        controller->toggle(2);
        QCOMPARE(controller->currentIndex(), 2);
        QCOMPARE(controller->currentFAQ()->id, std::optional(u"f3"_s));
    }

    // The member leaves while the questions are on their way: nothing is shown afterwards.
    void leavingBeforeTheAnswerShowsNothing_data() {
        QTest::addColumn<Reply>("answer");
        QTest::newRow("a failure") << message(500, "Gagal").delayed(300);
        QTest::newRow("the questions") << threeQuestions(300);
    }
    void leavingBeforeTheAnswerShowsNothing() {
        QFETCH(Reply, answer);
        server->on("/faq", answer);
        const int shownBefore = Snackbar::instance()->shownCount();
        auto running = controller->load();
        QTRY_COMPARE(server->requestsTo("/faq").size(), 1);
        // The tester goes first because it watches the controller's model. The controller is then
        // destroyed while its request is still open.
        tester.reset();
        controller.reset();
        // The orphaned load still completes and reports false. Whether a failure or a list arrives
        // afterwards, no snackbar is shown.
        QVERIFY(!QCoro::waitFor(std::move(running)));
        QCOMPARE(Snackbar::instance()->shownCount(), shownBefore);
    }

    void contactLinksOpenTheSupportChatWithTheirText_data() {
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Hubungi Kami!")
            << false
            << u"https://chat.example.test/"
               u"send?phone=6281100002024&text=Halo!%20Saya%20NAMA%20ANDA%"
               "20dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20melaporkan%20terkait%20masalah%20Aplikas"
               "i%20Velanto%20Toravi.%20(Ceritakan%20masalahmu%20di%20sini)"_s;
        QTest::newRow("Hubungi Perpustakaan!")
            << true
            << u"https://chat.example.test/"
               u"send?phone=6281100002024&text=Halo!%20Saya%20NAMA%20ANDA%"
               "20dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20melaporkan%20terkait%20masalah%20(Cerita"
               "kan%20masalahmu%20di%20sini)"_s;
    }
    void contactLinksOpenTheSupportChatWithTheirText() {
        QFETCH(bool, library);
        QFETCH(QString, expected);
        // The chat host and phone come from Settings, so these two values plus each link's fixed
        // text fully determine the expected URL.
        Settings::Values values = Settings::instance()->values();
        values.chatHost = u"chat.example.test"_s;
        values.supportPhone = u"6281100002024"_s;
        Settings::instance()->setValues(values);
        QList<QUrl> opened;
        // This opener records each link instead of launching it and reports success, so the
        // contact call returns true.
        Links::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });

        QVERIFY(library ? controller->contactLibrary() : controller->contactApp());
        QCOMPARE(opened.size(), 1);
        // The check compares the fully encoded form, so every space must appear as %20.
        QCOMPARE(QString::fromUtf8(opened.first().toEncoded()), expected);
        // The query must contain exactly phone and then text, in that order, with nothing else
        // added.
        const QList<std::pair<QString, QString>> items =
            QUrlQuery(opened.first()).queryItems(QUrl::FullyEncoded);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).first, u"phone"_s);
        QCOMPARE(items.at(1).first, u"text"_s);
        QCOMPARE(opened.first().path(), u"/send"_s);
    }

    void aLinkNoApplicationTakesReportsFalse() {
        // This opener refuses every link, and contactApp must pass that false back to the caller.
        Links::setOpener([](const QUrl &) { return false; });
        QVERIFY(!controller->contactApp());
    }
};

QTEST_MAIN(TestFaqController)
#include "tst_faq_controller.moc"
