// The help screen in the application's window, with its real controller, against a loopback
// service: the placeholders while the questions load and after a failed load, pulling down to
// try again, the accordion by mouse and keyboard, and the contact links.
#include "app/app_frame.h"
#include "app/app_setup.h"
#include "shared/launch_url.h"
#include "shared/snackbar.h"
#include "sign_in_fixture.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Loads the application's real main QML once for the whole run, behind a loopback ScriptServer,
// and drives the help screen through the window with the mouse, keys and Navigator routes.
// initTestCase answers /auth/validate with 401, then waits until Navigator reaches authLibrary and
// installs an opener that records links. The engine and window then stay alive across tests, and
// init only clears recorded requests, opened links and the snackbar. Items are found by objectName
// through searches that skip hidden subtrees, so "not found" also means "not visible". Each test
// scripts /faq before opening the screen, because opening it starts a load.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace signin_test;
using Json = nlohmann::ordered_json;

namespace {

// Builds n records with ids f1 to fn, and only the second one lacks jawaban. Cards are named by
// zero-based row, so n = 3 gives faqCard0 to faqCard2.
Reply questions(int n, int delayMs = 0) {
    Json list = Json::array();
    for (int i = 1; i <= n; ++i) {
        Json q = {{"id", "f" + std::to_string(i)},
                  {"pertanyaan", "Pertanyaan nomor " + std::to_string(i) + "?"}};
        if (i != 2) // the second question has no answer
            q["jawaban"] = "Jawaban nomor " + std::to_string(i) + ".";
        list.push_back(q);
    }
    return Reply::json(200, {{"result", {{"listFAQ", list}}}}).delayed(delayMs);
}

// Depth-first search that returns the first visible item with this name, and an invisible item
// hides its whole subtree. Children are visited last to first, so a later sibling, which stacks
// above earlier ones, is found first.
QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *found = findIn(*it, name))
            return found;
    return nullptr;
}

// Unlike findIn, this collects every visible match; it is used to count the placeholders.
void collectVisible(QQuickItem *item, const QString &name, QList<QQuickItem *> &out) {
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == name)
        out << item;
    for (QQuickItem *child : item->childItems())
        collectVisible(child, name, out);
}

} // namespace

class TestFaqPage : public QObject {
    Q_OBJECT

    TempPreferences prefs;
    ScriptServer server;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    QList<QUrl> opened;

    // Climbs from contentItem to the topmost item, so searches also reach items parented above the
    // content.
    QQuickItem *root() const {
        QQuickItem *r = window->contentItem();
        while (r->parentItem())
            r = r->parentItem();
        return r;
    }
    QQuickItem *find(const QString &name) const { return findIn(root(), name); }
    static QQuickItem *find(QQuickItem *in, const QString &name) { return findIn(in, name); }
    int visibleCount(const QString &name) const {
        QList<QQuickItem *> out;
        collectVisible(root(), name, out);
        return int(out.size());
    }
    void click(QQuickItem *item) {
        QVERIFY(item);
        // Items that just arrived take clicks once a frame with them has been drawn.
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        QTRY_VERIFY(drawn.count() > 0);
        // Clicks the item's centre, mapped into scene coordinates, which are the window's
        // coordinates.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Returns null when the card is missing or its answer is hidden, since findIn returns only
    // visible items.
    QQuickItem *answerOf(int row) const {
        return find(find(u"faqCard%1"_s.arg(row)), u"faqAnswer"_s);
    }
    // Opening the route starts the load; the wait lasts only until faqPage is visible, not until
    // the questions arrive.
    void openFaq() {
        Navigator::instance()->clearAndOpen(Routes::faq);
        QTRY_VERIFY(find(u"faqPage"_s));
    }
    // Tabs until `name` holds the keyboard focus, at most `limit` times.
    bool tabTo(const QString &name, int limit = 40) {
        for (int i = 0; i < limit; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            // Stops as soon as focus lands on the item, so the next key press goes to it. The
            // limit ends the search when the focus chain never reaches it.
            if (focused && focused->objectName() == name)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase() {
        AppSetup::initApplication();
        server.on("/auth/validate", message(401, "Token tidak ditemukan"));
        pointApiAt(server.url());
        AppFrame::instance()->start({}, Navigator::instance(), Registry::instance());
        engine = std::make_unique<QQmlApplicationEngine>();
        AppSetup::prepareEngine(*engine);
        engine->load(AppSetup::mainQml());
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        window->resize(400, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(Navigator::instance()->currentName(), Routes::authLibrary);
        // Every link the page opens is recorded in opened rather than launched.
        Links::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void cleanupTestCase() {
        Links::setOpener({});
        engine.reset();
        Registry::instance()->reset();
    }
    void init() {
        opened.clear();
        // The server and the window live across tests, so state left by one test is cleared here.
        server.clearRequests();
        Snackbar::instance()->close();
        QTRY_VERIFY(!Snackbar::instance()->isVisible());
    }

    void placeholdersShowUntilTheQuestionsArrive() {
        server.on("/faq", questions(3, 300));
        openFaq();
        // While the 300 ms reply is held, the page shows exactly ten placeholders and no faqList.
        QTRY_COMPARE(visibleCount(u"faqPlaceholder"_s), 10);
        QVERIFY(!find(u"faqList"_s));
        QTRY_VERIFY(find(u"faqList"_s));
        QCOMPARE(visibleCount(u"faqPlaceholder"_s), 0);
        QVERIFY(find(u"faqCard2"_s));
        // Three records give cards 0 to 2 only.
        QVERIFY(!find(u"faqCard3"_s));
        QCOMPARE(find(find(u"faqCard0"_s), u"faqQuestion"_s)->property("text").toString(),
                 u"Pertanyaan nomor 1?"_s);
        // Answers stay closed until asked for.
        QVERIFY(!answerOf(0));
    }

    void failedLoadKeepsThePlaceholdersAndPullingDownRetries() {
        server.on("/faq", message(500, "Server sedang gangguan"));
        const int shownBefore = Snackbar::instance()->shownCount();
        openFaq();
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
        QCOMPARE(Snackbar::instance()->title(), u"Error 500"_s);
        QCOMPARE(Snackbar::instance()->message(), u"Server sedang gangguan"_s);
        // A failed load leaves all ten placeholders in place.
        QCOMPARE(visibleCount(u"faqPlaceholder"_s), 10);
        QVERIFY(!find(u"faqList"_s));

        // The member pulls the page down from the top and lets go.
        server.on("/faq", questions(4));
        QQuickItem *scroller = find(u"faqScroller"_s);
        QVERIFY(scroller);
        // Presses 40 px below the scroller's top and drags 300 px down in 10 px steps, so the
        // scroller sees one continuous drag before the release.
        const QPoint start = scroller->mapToScene(QPointF(scroller->width() / 2, 40)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int dy = 10; dy <= 300; dy += 10)
            QTest::mouseMove(window, start + QPoint(0, dy));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 300));
        QTRY_VERIFY(find(u"faqCard3"_s));
        QCOMPARE(visibleCount(u"faqPlaceholder"_s), 0);
        // Exactly one retry request is made and no second snackbar appears.
        QCOMPARE(server.requestsTo("/faq").size(), 2);
        QCOMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
    }

    void f5LoadsTheQuestionsAgain() {
        server.on("/faq", message(503, "Coba lagi"));
        openFaq();
        QTRY_COMPARE(server.requestsTo("/faq").size(), 1);
        QTRY_VERIFY(Snackbar::instance()->isVisible());
        server.on("/faq", questions(2));
        // F5 alone reloads, with no drag involved.
        QTest::keyClick(window, Qt::Key_F5);
        QTRY_VERIFY(find(u"faqCard1"_s));
        QCOMPARE(server.requestsTo("/faq").size(), 2);
    }

    void clicksOpenOneAnswerAtATime() {
        server.on("/faq", questions(3));
        openFaq();
        QTRY_VERIFY(find(u"faqCard2"_s));
        QQuickItem *card0 = find(u"faqCard0"_s);
        // A closed card has a fully transparent colour. Opening it gives it a visible colour and
        // an up arrow, and closing it restores alpha 0 and a down arrow.
        const QColor closedColour = card0->property("color").value<QColor>();
        QCOMPARE(closedColour.alpha(), 0);

        click(card0);
        QTRY_VERIFY(answerOf(0));
        QCOMPARE(answerOf(0)->property("text").toString(), u"Jawaban nomor 1."_s);
        QVERIFY(card0->property("color").value<QColor>().alpha() > 0);
        QVERIFY(find(card0, u"faqArrow"_s)->property("source").toString().contains(u"up"_s));

        // Another question: the first answer closes, the new one opens ("-" when it has none).
        click(find(u"faqCard1"_s));
        QTRY_VERIFY(answerOf(1));
        QVERIFY(!answerOf(0));
        QCOMPARE(answerOf(1)->property("text").toString(), u"-"_s);
        QCOMPARE(card0->property("color").value<QColor>().alpha(), 0);
        QVERIFY(find(card0, u"faqArrow"_s)->property("source").toString().contains(u"down"_s));

        // The open one again: it closes.
        click(find(u"faqCard1"_s));
        QTRY_VERIFY(!answerOf(1));
    }

    void keyboardReachesTheLinksAndTheQuestions() {
        server.on("/faq", questions(3));
        openFaq();
        QTRY_VERIFY(find(u"faqCard2"_s));

        // Return on the first link and Space on the second each open one link. The two texts
        // differ by one phrase that only the first contains.
        QVERIFY(tabTo(u"hubungiKamiLink"_s));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(tabTo(u"hubungiPerpustakaanLink"_s));
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).path(), u"/send"_s);
        QVERIFY(opened.at(0).toEncoded().contains("Aplikasi%20Velanto%20Toravi"));
        QVERIFY(!opened.at(1).toEncoded().contains("Aplikasi%20Velanto%20Toravi"));

        // Space, Return and Enter all toggle the focused card: Space opens 1, Return on 2 switches
        // the open answer, and Enter on 2 closes it again.
        QVERIFY(tabTo(u"faqCard1"_s));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(answerOf(1));
        QVERIFY(tabTo(u"faqCard2"_s));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(answerOf(2));
        QVERIFY(!answerOf(1));
        QTest::keyClick(window, Qt::Key_Enter);
        QTRY_VERIFY(!answerOf(2));
    }

    void mouseOpensTheContactLinks() {
        server.on("/faq", questions(1));
        openFaq();
        // A mouse click on the library link records exactly one link, which ends with the library
        // text's tail.
        click(find(u"hubungiPerpustakaanLink"_s));
        QCOMPARE(opened.size(), 1);
        QVERIFY(
            opened.first().toEncoded().endsWith("masalah%20(Ceritakan%20masalahmu%20di%20sini)"));
    }

    // faq is pushed on top of authLibrary so there is a page to go back to, and the back button
    // must pop only faq.
    void backLeavesTheScreen() {
        server.on("/faq", questions(1));
        Navigator::instance()->clearAndOpen(Routes::authLibrary);
        Navigator::instance()->push(Routes::faq);
        QTRY_VERIFY(find(u"faqPage"_s));
        click(find(u"appBarBackButton"_s));
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{Routes::authLibrary});
    }
};

QTEST_MAIN(TestFaqPage)
#include "tst_faq_page.moc"
