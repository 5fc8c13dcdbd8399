// Book lists against a loopback catalogue: the first page and the pages after it, a new first
// page that replaces a running request, failures, what each row gives its card, the sorts and
// the argument of the book screen.
#include "api/api_path.h"
#include "api/buku_perpustakaan/buku_perpustakaan_data.h"
#include "script_server.h"
#include "shared/list/book_list_model.h"
#include "shared/record_argument.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <memory>

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;
using Json = nlohmann::ordered_json;
using api::buku_perpustakaan::CatalogueQuery;
using api::buku_perpustakaan::Payload;

namespace {

// search() always sets the catalogue to kLibrary, so every request in these cases goes to this one
// path, the one serveScript answers and requested() reads back.
const QString kLibrary = u"perp-1"_s;
const QByteArray kCataloguePath = "/buku-perpustakaan/by-id/perp-1";

// One scripted answer of the catalogue.
struct Answer {
    QStringList titles; // visible entries, one per title
    int hidden = 0;     // entries with "isVisible" false, after them
    // Any status other than 200 makes replyFor send only a body with "message"; titles, hidden and
    // cutShort are then ignored.
    int status = 200;
    QString message; // the error body's message, for a failure
    // Applies to failure replies as well as pages.
    int delayMs = 0;
    bool cutShort = false; // the transfer breaks half-way
    int failFirst = 0;     // this many requests get 503 "Coba lagi" before the answer
};
// What each request gets, by requestKey().
using Script = QMap<QString, Answer>;

Answer titles(QStringList t, int delayMs = 0) {
    Answer a;
    a.titles = std::move(t);
    a.delayMs = delayMs;
    return a;
}
// The page carries n entries, all with "isVisible" false, so the model gets entries but none to
// show.
Answer hiddenOnly(int n) {
    Answer a;
    a.hidden = n;
    return a;
}
Answer failure(int status, const QString &message) {
    Answer a;
    a.status = status;
    a.message = message;
    return a;
}
// A 200 page whose transfer breaks. The "broken transfer" row expects it reported with an empty
// first field and the connection message.
Answer broken() {
    Answer a = titles({u"Z9"_s});
    a.cutShort = true;
    return a;
}

// entry("A1") gives the id "bp-A1", the book id "bk-A1", the judul "A1" and one copy ready to
// lend.
Json entry(const QString &title, bool visible = true) {
    const std::string t = title.toStdString();
    return {{"id", "bp-" + t},
            {"buku", {{"id", "bk-" + t}, {"judul", t}}},
            {"jumlahSiapPinjam", 1},
            {"isVisible", visible}};
}

// totalData counts every entry sent, hidden ones included. limit is always 12, whatever the page
// holds.
Json pageBody(const QList<Json> &entries) {
    Json payload = Json::array();
    for (const auto &e : entries)
        payload.push_back(e);
    return {{"result",
             {{"totalData", payload.size()}, {"limit", 12}, {"payload", std::move(payload)}}}};
}

// Visible titles come first, then the hidden ones, named H0, H1 and so on. Both kinds share the
// answer's delay.
Reply replyFor(const Answer &a) {
    if (a.status != 200)
        return Reply::json(a.status, {{"message", a.message.toStdString()}}).delayed(a.delayMs);
    QList<Json> entries;
    for (const auto &t : a.titles)
        entries.append(entry(t));
    for (int i = 0; i < a.hidden; ++i)
        entries.append(entry(u"H"_s + QString::number(i), false));
    Reply r = Reply::json(200, pageBody(entries)).delayed(a.delayMs);
    if (a.cutShort)
        r.endingWith(Reply::Ending::CutShort);
    return r;
}

// What a request asked for: "first", "page 2", "x first", "x page 2".
QString requestKey(const ScriptServer::Request &r) {
    QString search, page;
    // Decoded values are compared, so the key holds the search text as the model set it.
    for (const auto &[key, value] : r.queryItems().queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String(api::buku_perpustakaan::kJudulLike))
            search = value;
        else if (key == QLatin1String(api::buku_perpustakaan::kPage))
            page = value;
    }
    const QString which = page.isEmpty() ? u"first"_s : u"page "_s + page;
    return search.isEmpty() ? which : search + u' ' + which;
}

// Reads each row through value() rather than data(), as text, in row order.
QStringList column(const PagedListModel &model, int role) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.value(row, role).toString();
    return out;
}

} // namespace

// Lets Script be a column type in QTest data tables.
Q_DECLARE_METATYPE(Script)

class TestPagedListModel : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<BookListModel> model;
    // Watches the model's signals and structure the whole time and fails the running test on a
    // violation.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Each emission of failed is recorded. failureTexts reads arguments 0, 1 and 3 from each
    // record.
    std::unique_ptr<QSignalSpy> failures;
    // Read by the handler at request time, so a test may fill it after init has installed the
    // handler.
    Script script;
    // Requests per key so far, used to let the first failFirst requests of a key fail.
    QMap<QString, int> served;

    // An unscripted key gets a 404 whose message names the key. The model's failure then shows in
    // failureTexts and makes the comparison fail with that key.
    void serveScript() {
        server->onHandler(kCataloguePath, [this](const ScriptServer::Request &r) {
            const QString key = requestKey(r);
            if (!script.contains(key))
                return Reply::json(404, {{"message", "not scripted: " + key.toStdString()}});
            const Answer answer = script.value(key);
            // The count goes up before the check. With failFirst 1, the first request sees 0 and
            // gets the 503, and the second sees 1 and gets the answer.
            if (served[key]++ < answer.failFirst)
                return Reply::json(503, {{"message", "Coba lagi"}});
            return replyFor(answer);
        });
    }

    // Keys of every request the server recorded on the catalogue path, in order, so repeats show,
    // as in "page 2" twice.
    QStringList requested() const {
        QStringList out;
        for (const auto &r : server->requestsTo(kCataloguePath))
            out << requestKey(r);
        return out;
    }

    // One string per failure, such as "Error 500|Server sibuk|more". The last part is "first" when
    // argument 3 is true.
    QStringList failureTexts() const {
        QStringList out;
        for (const auto &args : *failures)
            out << args.at(0).toString() + u'|' + args.at(1).toString() + u'|' +
                       (args.at(3).toBool() ? u"first"_s : u"more"_s);
        return out;
    }

    // The query carries only the search text. An empty text leads to an unprefixed key, because
    // requestKey treats an empty search like none.
    void search(const QString &text) {
        CatalogueQuery query;
        query.search = text;
        model->setCatalogue(kLibrary, query);
    }

    // One step of a paging case; see paging_data().
    void step(const QString &s) {
        // The word after the first space: "reload x" gives "x", and "reload" gives an empty text,
        // which clears the search.
        const QString arg = s.section(u' ', 1);
        // startsWith lets one branch serve both "reload" and "reload x". The query is set before
        // the request so that the request carries it.
        if (s.startsWith(u"reload")) {
            search(arg);
            model->reload();
        } else if (s.startsWith(u"refresh")) {
            search(arg);
            model->refresh();
        } else if (s == u"more") {
            model->loadMore();
        } else if (s == u"show") {
            // Two visible entries and one hidden. The "handed over" row expects R1 and R2 shown
            // and page 2 asked for next.
            model->showEntries({api::readRecord<Payload>(entry(u"R1"_s)),
                                api::readRecord<Payload>(entry(u"R2"_s)),
                                api::readRecord<Payload>(entry(u"R-hidden"_s, false))});
        } else if (s == u"settle") {
            // Polls with the event loop running until neither a first page nor a next page is in
            // flight, up to QTRY's default timeout.
            QTRY_VERIFY(!model->isRefreshing() && !model->isLoadingMore());
        } else {
            QFAIL(qPrintable(u"unknown step "_s + s));
        }
    }

private slots:
    // A fresh server per test starts with no recorded requests, and the API base is pointed at it.
    // The script is cleared before the handler reads it. The catalogue is set before the tester
    // and the spy attach.
    void init() {
        server = std::make_unique<ScriptServer>();
        APIPath::setBaseUrl(server->url());
        script.clear();
        served.clear();
        serveScript();
        model = std::make_unique<BookListModel>();
        search({});
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        failures = std::make_unique<QSignalSpy>(model.get(), &PagedListModel::failed);
    }

    // The spy and the tester watch the model, so they go before it. The model goes before the
    // server it sends requests to.
    void cleanup() {
        failures.reset();
        tester.reset();
        model.reset();
        server.reset();
    }

    void paging_data() {
        QTest::addColumn<Script>("answers");
        // "reload [text]": a first page with the placeholders (search text, if any);
        // "refresh [text]": a first page with the rows kept; "more": loadMore();
        // "show": entries handed over (R1, R2 and a hidden one); "settle": wait until no
        // request is running.
        QTest::addColumn<QStringList>("steps");
        // Titles in row order after the last step.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("requests");
        // The page loadMore would ask for next. After a first page and a page 2 that both held
        // entries it is 3.
        QTest::addColumn<int>("nextPage");
        QTest::addColumn<QStringList>("failed"); // title|message|first or more
        // isLoading(). Only the failed first page ends with it true, because its placeholders
        // stay.
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("errorText"); // kept until a later page arrives

        // a12WithHidden adds one hidden entry after A1 and A2, to show that hidden entries yield
        // no row.
        const Answer a12 = titles({u"A1"_s, u"A2"_s});
        Answer a12WithHidden = a12;
        a12WithHidden.hidden = 1;
        const QStringList shown12{u"A1"_s, u"A2"_s};

        QTest::newRow("first page lists the visible entries")
            << Script{{u"first"_s, a12WithHidden}} << QStringList{u"reload"_s, u"settle"_s}
            << shown12 << QStringList{u"first"_s} << 2 << QStringList() << false << false
            << QString();
        // Empty state only once a first page has arrived with nothing to show.
        QTest::newRow("a first page without entries is the empty state")
            << Script{{u"first"_s, titles({})}} << QStringList{u"reload"_s, u"settle"_s}
            << QStringList() << QStringList{u"first"_s} << 2 << QStringList() << false << true
            << QString();
        QTest::newRow("a first page of hidden entries is the empty state")
            << Script{{u"first"_s, hiddenOnly(2)}} << QStringList{u"reload"_s, u"settle"_s}
            << QStringList() << QStringList{u"first"_s} << 2 << QStringList() << false << true
            << QString();
        // The page counter follows pages received: first and page 2 leave nextPage at 3.
        QTest::newRow("more at the end appends page 2")
            << Script{{u"first"_s, a12}, {u"page 2"_s, titles({u"A3"_s})}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << QStringList{u"A1"_s, u"A2"_s, u"A3"_s} << QStringList{u"first"_s, u"page 2"_s} << 3
            << QStringList() << false << false << QString();
        // The second "more" comes while page 2 takes 200 ms, so only one page 2 request is
        // recorded.
        QTest::newRow("more while a page is on its way sends nothing")
            << Script{{u"first"_s, a12}, {u"page 2"_s, titles({u"A3"_s}, 200)}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"more"_s, u"settle"_s}
            << QStringList{u"A1"_s, u"A2"_s, u"A3"_s} << QStringList{u"first"_s, u"page 2"_s} << 3
            << QStringList() << false << false << QString();
        // While the 200 ms first page is in flight, "more" sends no page 2 even though one is
        // scripted.
        QTest::newRow("more while the first page is on its way sends nothing")
            << Script{{u"first"_s, titles(shown12, 200)}, {u"page 2"_s, titles({u"A3"_s})}}
            << QStringList{u"reload"_s, u"more"_s, u"settle"_s} << shown12
            << QStringList{u"first"_s} << 2 << QStringList() << false << false << QString();
        // An empty page 2 leaves nextPage at 2, so the next "more" asks for page 2 again.
        QTest::newRow("an empty page does not advance: the same page is asked again")
            << Script{{u"first"_s, a12}, {u"page 2"_s, titles({})}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << shown12 << QStringList{u"first"_s, u"page 2"_s, u"page 2"_s} << 2 << QStringList()
            << false << false << QString();
        // A page of only hidden entries still counts: page 2 moves nextPage to 3, and page 3
        // brings A3 and leaves it at 4.
        QTest::newRow("a page of hidden entries advances without rows")
            << Script{{u"first"_s, a12},
                      {u"page 2"_s, hiddenOnly(2)},
                      {u"page 3"_s, titles({u"A3"_s})}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << QStringList{u"A1"_s, u"A2"_s, u"A3"_s}
            << QStringList{u"first"_s, u"page 2"_s, u"page 3"_s} << 4 << QStringList() << false
            << false << QString();
        // The old page 2 answers (300 ms) before the new page 2 (600 ms from a later start):
        // had it been kept, A3 would sit between X2 and X3.
        QTest::newRow("a new search while page 2 is on its way drops its answer")
            << Script{{u"first"_s, a12},
                      {u"page 2"_s, titles({u"A3"_s}, 300)},
                      {u"x first"_s, titles({u"X1"_s, u"X2"_s})},
                      {u"x page 2"_s, titles({u"X3"_s}, 600)}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s,  u"reload x"_s,
                           u"settle"_s, u"more"_s,   u"settle"_s}
            << QStringList{u"X1"_s, u"X2"_s, u"X3"_s}
            << QStringList{u"first"_s, u"page 2"_s, u"x first"_s, u"x page 2"_s} << 3
            << QStringList() << false << false << QString();
        // "refresh x" keeps A1 to A3 until x's first page arrives. Paging then restarts for x, so
        // x asks for its own page 2 and nextPage ends at 3, not 4.
        QTest::newRow("a new search goes on with its own page 2")
            << Script{{u"first"_s, a12},
                      {u"page 2"_s, titles({u"A3"_s})},
                      {u"x first"_s, titles({u"X1"_s})},
                      {u"x page 2"_s, titles({u"X2"_s})}}
            << QStringList{u"reload"_s,    u"settle"_s, u"more"_s, u"settle"_s,
                           u"refresh x"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << QStringList{u"X1"_s, u"X2"_s}
            << QStringList{u"first"_s, u"page 2"_s, u"x first"_s, u"x page 2"_s} << 3
            << QStringList() << false << false << QString();
        // The failed first page leaves isLoading true, so the placeholders stay, and the later
        // "more" sends nothing. The error text is the server's message.
        QTest::newRow("a failed first page keeps the placeholders and pages nothing")
            << Script{{u"first"_s, failure(404, u"Perpustakaan tidak ditemukan"_s)}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s} << QStringList()
            << QStringList{u"first"_s} << 2
            << QStringList{u"Error 404|Perpustakaan tidak ditemukan|first"_s} << true << false
            << u"Perpustakaan tidak ditemukan"_s;
        // The rows and nextPage 2 stay. Each "more" asks for page 2 again and each failure is
        // reported as "more". The error text stays because no later page arrived.
        QTest::newRow("a failed next page keeps the rows; the end asks for it again")
            << Script{{u"first"_s, a12}, {u"page 2"_s, failure(500, u"Server sibuk"_s)}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << shown12 << QStringList{u"first"_s, u"page 2"_s, u"page 2"_s} << 2
            << QStringList{u"Error 500|Server sibuk|more"_s, u"Error 500|Server sibuk|more"_s}
            << false << false << u"Server sibuk"_s;
        // The first page 2 request gets the scripted 503 and the next gets A3. Once A3 arrives the
        // error text is empty, though the failure was reported.
        Answer a3AfterAFailure = titles({u"A3"_s});
        a3AfterAFailure.failFirst = 1;
        QTest::newRow("a failed next page arrives on the next reach of the end")
            << Script{{u"first"_s, a12}, {u"page 2"_s, a3AfterAFailure}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s, u"more"_s, u"settle"_s}
            << QStringList{u"A1"_s, u"A2"_s, u"A3"_s}
            << QStringList{u"first"_s, u"page 2"_s, u"page 2"_s} << 3
            << QStringList{u"Error 503|Coba lagi|more"_s} << false << false << QString();
        // "refresh x" fails, so A1 and A2 remain shown, and "more" asks nothing, even though these
        // rows came from a search that paged.
        QTest::newRow("a failed search keeps the rows shown and pages nothing onto them")
            << Script{{u"first"_s, a12}, {u"x first"_s, failure(500, u"Server sibuk"_s)}}
            << QStringList{u"reload"_s, u"settle"_s, u"refresh x"_s,
                           u"settle"_s, u"more"_s,   u"settle"_s}
            << shown12 << QStringList{u"first"_s, u"x first"_s} << 2
            << QStringList{u"Error 500|Server sibuk|first"_s} << false << false
            << u"Server sibuk"_s;
        // A later search that succeeds pages again from its own page 2, and its arrival clears the
        // error text.
        QTest::newRow("after a failed search the next search pages again")
            << Script{{u"first"_s, a12},
                      {u"x first"_s, failure(500, u"Server sibuk"_s)},
                      {u"y first"_s, titles({u"Y1"_s})},
                      {u"y page 2"_s, titles({u"Y2"_s})}}
            << QStringList{u"reload"_s,    u"settle"_s, u"refresh x"_s, u"settle"_s,
                           u"refresh y"_s, u"settle"_s, u"more"_s,      u"settle"_s}
            << QStringList{u"Y1"_s, u"Y2"_s}
            << QStringList{u"first"_s, u"x first"_s, u"y first"_s, u"y page 2"_s} << 3
            << QStringList{u"Error 500|Server sibuk|first"_s} << false << false << QString();
        // The failure record has an empty first field, and the message is the connection text, not
        // a server message.
        QTest::newRow("a broken transfer is a connection failure")
            << Script{{u"first"_s, a12}, {u"page 2"_s, broken()}}
            << QStringList{u"reload"_s, u"settle"_s, u"more"_s, u"settle"_s} << shown12
            << QStringList{u"first"_s, u"page 2"_s} << 2
            << QStringList{u"|Terjadi kesalahan koneksi|more"_s} << false << false
            << u"Terjadi kesalahan koneksi"_s;
        // With no first page requested, handed-over entries count as page 1, so "more" asks for
        // page 2.
        QTest::newRow("entries handed over go on with page 2")
            << Script{{u"page 2"_s, titles({u"A3"_s})}}
            << QStringList{u"show"_s, u"more"_s, u"settle"_s}
            << QStringList{u"R1"_s, u"R2"_s, u"A3"_s} << QStringList{u"page 2"_s} << 3
            << QStringList() << false << false << QString();
    }
    void paging() {
        QFETCH(Script, answers);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, requests);
        QFETCH(int, nextPage);
        QFETCH(QStringList, failed);
        QFETCH(bool, loading);
        QFETCH(bool, empty);
        QFETCH(QString, errorText);
        // Set after init installed the handler; the handler reads it at each request.
        script = answers;

        for (const QString &s : steps) {
            step(s);
            // QFAIL and the QTRY macros return only from step(), so the loop stops here, or later
            // steps would run on a case that has already failed.
            if (QTest::currentTestFailed())
                return;
        }

        QCOMPARE(column(*model, BookListModel::JudulRole), shown);
        // count() must agree with the rows read through value().
        QCOMPARE(model->count(), int(shown.size()));
        QCOMPARE(requested(), requests);
        QCOMPARE(model->nextPage(), nextPage);
        QCOMPARE(failureTexts(), failed);
        QCOMPARE(model->isLoading(), loading);
        QCOMPARE(model->isEmpty(), empty);
        QCOMPARE(model->errorText(), errorText);
    }

    // A search that clears the list shows the placeholders until its page arrives; one that
    // keeps it shows the old rows until then.
    void firstPageClearsOrKeepsTheRows_data() {
        // false sends "reload" and clears to the placeholders; true sends "refresh" and keeps the
        // rows.
        QTest::addColumn<bool>("keepRows");
        QTest::newRow("reload") << false;
        QTest::newRow("refresh") << true;
    }
    void firstPageClearsOrKeepsTheRows() {
        QFETCH(bool, keepRows);
        // x's first page takes 200 ms, so the in-flight state can be checked before it arrives.
        script = {{u"first"_s, titles({u"A1"_s, u"A2"_s})}, {u"x first"_s, titles({u"X1"_s}, 200)}};
        step(u"reload"_s);
        step(u"settle"_s);
        QCOMPARE(model->count(), 2);

        step(keepRows ? u"refresh x"_s : u"reload x"_s);
        // Both kinds of first page count as refreshing. Only the clearing one is loading, with no
        // rows, and even then the list is not empty, because no page has arrived empty.
        QVERIFY(model->isRefreshing());
        QCOMPARE(model->isLoading(), !keepRows);
        QCOMPARE(model->count(), keepRows ? 2 : 0);
        QVERIFY(!model->isEmpty());

        step(u"settle"_s);
        QCOMPARE(column(*model, BookListModel::JudulRole), QStringList{u"X1"_s});
        QVERIFY(!model->isLoading());
        QCOMPARE(failures->size(), 0);
    }

    void loadsMoreOnlyAtTheVeryEnd_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<bool>("loads");
        // From these rows: 0.3 short of 480 loads, a full pixel short does not, and being past the
        // end, as when bouncing back, loads.
        QTest::newRow("exactly at the end") << 480.0 << 480.0 << true;
        QTest::newRow("a fraction short, as views round") << 479.7 << 480.0 << true;
        QTest::newRow("one pixel short") << 479.0 << 480.0 << false;
        QTest::newRow("at the top") << 0.0 << 480.0 << false;
        QTest::newRow("past the end while bouncing back") << 492.0 << 480.0 << true;
        // With nothing to scroll, offset and maximum are both 0, and no page is asked for even
        // though the offset is at the maximum.
        QTest::newRow("a list too short to scroll") << 0.0 << 0.0 << false;
    }
    void loadsMoreOnlyAtTheVeryEnd() {
        QFETCH(double, offset);
        QFETCH(double, maxOffset);
        QFETCH(bool, loads);
        // Page 2 is scripted, so a load shows as a second request and a second row.
        script = {{u"first"_s, titles({u"A1"_s})}, {u"page 2"_s, titles({u"A2"_s})}};
        step(u"reload"_s);
        step(u"settle"_s);

        model->loadMoreAtEnd(offset, maxOffset);
        QCOMPARE(model->isLoadingMore(), loads);
        step(u"settle"_s);
        // The row and request counts show that a load started here also completed.
        QCOMPARE(model->count(), loads ? 2 : 1);
        QCOMPARE(requested().size(), loads ? 2 : 1);
    }

    // A list that comes in one piece never asks for a second page.
    void listInOnePieceDoesNotPage() {
        script = {{u"first"_s, titles({u"A1"_s})}, {u"page 2"_s, titles({u"A2"_s})}};
        // Turned off before the first page, so the end of the list is never a reason to ask again.
        model->setPaged(false);
        step(u"reload"_s);
        step(u"settle"_s);
        model->loadMoreAtEnd(480, 480);
        QVERIFY(!model->isLoadingMore());
        step(u"settle"_s);
        QCOMPARE(requested(), QStringList{u"first"_s});
        QCOMPARE(model->count(), 1);
    }

    // The price data show harga as hargaSewa divided by 100 and cut down: 1500 and 1599 give 15,
    // and 99 gives 0, shown as " Gratis".
    void cardValues_data() {
        QTest::addColumn<QByteArray>("book"); // the "buku" object
        QTest::addColumn<QByteArray>("copies");
        QTest::addColumn<QStringList>("texts"); // judul, penulis, harga, priceText, jumlah,
                                                // copiesText, availableText, sampulId
        QTest::addColumn<bool>("isDiskon");
        // The cover path is "/asset/public/" followed by assetSampulId.
        QTest::addColumn<QString>("coverPath"); // after the API root; empty: no cover

        // A promo object makes isDiskon true, and the count of copies fills both count texts.
        QTest::newRow("a whole entry")
            << QByteArray(R"({"judul": "Laskar Ilmu", "penulis": "Andi", "hargaSewa": 1500,
                              "assetSampulId": "cov-1", "promo": {"id": "pr-1"}})")
            << QByteArray("3") << QStringList{u"Laskar Ilmu"_s,
                                              u"Andi"_s,
                                              u"15"_s,
                                              u" 15"_s,
                                              u"3"_s,
                                              u"Copy: 3 Buku"_s,
                                              u"Tersedia: 3 Buku"_s,
                                              u"cov-1"_s}
            << true << u"/asset/public/cov-1"_s;
        QTest::newRow("free") << QByteArray(R"({"judul": "A", "penulis": "B", "hargaSewa": 0})")
                              << QByteArray("0") << QStringList{u"A"_s,
                                                                u"B"_s,
                                                                u"0"_s,
                                                                u" Gratis"_s,
                                                                u"0"_s,
                                                                u"Copy: 0 Buku"_s,
                                                                u"Tersedia: 0 Buku"_s,
                                                                QString()}
                              << false << QString();
        QTest::newRow("hundredths dropped")
            << QByteArray(R"({"judul": "A", "penulis": "B", "hargaSewa": 1599})") << QByteArray("1")
            << QStringList{u"A"_s,
                           u"B"_s,
                           u"15"_s,
                           u" 15"_s,
                           u"1"_s,
                           u"Copy: 1 Buku"_s,
                           u"Tersedia: 1 Buku"_s,
                           QString()}
            << false << QString();
        QTest::newRow("less than one token is free")
            << QByteArray(R"({"judul": "A", "penulis": "B", "hargaSewa": 99})") << QByteArray("1")
            << QStringList{u"A"_s,
                           u"B"_s,
                           u"0"_s,
                           u" Gratis"_s,
                           u"1"_s,
                           u"Copy: 1 Buku"_s,
                           u"Tersedia: 1 Buku"_s,
                           QString()}
            << false << QString();
        // A missing text or count shows as "-", inside the count texts too. A missing price counts
        // as 0, and a null promo is no discount.
        QTest::newRow("title, author, price, copies and promotion missing")
            << QByteArray(R"({"id": "bk-9", "promo": null})") << QByteArray("null")
            << QStringList{u"-"_s,
                           u"-"_s,
                           u"0"_s,
                           u" Gratis"_s,
                           u"-"_s,
                           u"Copy: - Buku"_s,
                           u"Tersedia: - Buku"_s,
                           QString()}
            << false << QString();
    }
    void cardValues() {
        QFETCH(QByteArray, book);
        QFETCH(QByteArray, copies);
        QFETCH(QStringList, texts);
        QFETCH(bool, isDiskon);
        QFETCH(QString, coverPath);
        // Built by hand rather than with entry(), so the book and the copy count can be any JSON,
        // null included.
        const Json e = {{"id", "bp-9"},
                        {"bukuId", "bk-9"},
                        {"buku", Json::parse(book.toStdString())},
                        {"jumlahSiapPinjam", Json::parse(copies.toStdString())},
                        {"isVisible", true}};
        // One fixed reply for the path, whatever the query asks.
        server->on(kCataloguePath, Reply::json(200, pageBody({e})));

        step(u"reload"_s);
        step(u"settle"_s);
        QCOMPARE(model->count(), 1);
        using R = BookListModel;
        QStringList got;
        // Same order as the texts column.
        for (int role : {R::JudulRole, R::PenulisRole, R::HargaRole, R::PriceTextRole,
                         R::JumlahRole, R::CopiesTextRole, R::AvailableTextRole, R::SampulIdRole})
            got << model->data(model->index(0), role).toString();
        QCOMPARE(got, texts);
        QCOMPARE(model->data(model->index(0), R::IsDiskonRole).toBool(), isDiskon);
        // The expected URL starts at the server's URL, the API base set in init.
        QCOMPARE(model->data(model->index(0), R::CoverUrlRole).toUrl(),
                 coverPath.isEmpty() ? QUrl() : QUrl(server->url() + coverPath));
        QCOMPARE(model->data(model->index(0), R::EntryIdRole).toString(), u"bp-9"_s);
        QCOMPARE(model->data(model->index(0), R::BukuIdRole).toString(), u"bk-9"_s);
    }

    // The roles carry the names of the card properties they fill.
    void roleNamesAreTheCardProperties() {
        const auto names = model->roleNames();
        // The name is searched among the values, so it only has to exist under some role. The two
        // comparisons after this pin judul and bukuPerpustakaan to their own roles.
        for (const char *name : {"judul", "penulis", "harga", "jumlah", "sampulId", "isDiskon",
                                 "bukuPerpustakaan", "priceText", "coverUrl", "entry"})
            QVERIFY2(std::find(names.cbegin(), names.cend(), QByteArray(name)) != names.cend(),
                     name);
        QCOMPARE(names.value(BookListModel::JudulRole), QByteArray("judul"));
        QCOMPARE(names.value(BookListModel::BukuPerpustakaanRole), QByteArray("bukuPerpustakaan"));
    }

    void sorts_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("titles");
        // Shown first: Cahaya 500, Aksara 1500, (no title, no price), Bumi 500, akar 700.
        QTest::newRow("highest price first, ties keep their order")
            << int(BookListModel::SortOrder::PriceHighFirst)
            << QStringList{u"Aksara"_s, u"akar"_s, u"Cahaya"_s, u"Bumi"_s, u"-"_s};
        QTest::newRow("lowest price first, a missing price counts as 0")
            << int(BookListModel::SortOrder::PriceLowFirst)
            << QStringList{u"-"_s, u"Cahaya"_s, u"Bumi"_s, u"akar"_s, u"Aksara"_s};
        // By character code upper case sorts before lower case, so "akar" comes after "Cahaya".
        QTest::newRow("title A to Z by character code, a missing title first")
            << int(BookListModel::SortOrder::TitleAToZ)
            << QStringList{u"-"_s, u"Aksara"_s, u"Bumi"_s, u"Cahaya"_s, u"akar"_s};
        // Exactly the reverse of A to Z, so the missing title comes last.
        QTest::newRow("title Z to A")
            << int(BookListModel::SortOrder::TitleZToA)
            << QStringList{u"akar"_s, u"Cahaya"_s, u"Bumi"_s, u"Aksara"_s, u"-"_s};
    }
    void sorts() {
        QFETCH(int, order);
        QFETCH(QStringList, titles);
        // A null title leaves out judul, and a negative price leaves out hargaSewa.
        const auto book = [](const char *title, int price) {
            Json b = Json::object();
            if (title)
                b["judul"] = title;
            if (price >= 0)
                b["hargaSewa"] = price;
            return Json{{"id", std::string("bp-") + (title ? title : "none")},
                        {"buku", b},
                        {"isVisible", true}};
        };
        server->on(
            kCataloguePath,
            Reply::json(200, pageBody({book("Cahaya", 500), book("Aksara", 1500), book(nullptr, -1),
                                       book("Bumi", 500), book("akar", 700)})));
        // Sorting before the list arrives changes nothing.
        model->sortBy(BookListModel::SortOrder(order));
        step(u"reload"_s);
        step(u"settle"_s);
        // A persistent index taken at arrival order. After the sort it must still point to Aksara
        // at its new row, so the sort must move rows in a way persistent indexes follow.
        const QPersistentModelIndex aksara = model->index(1);
        QCOMPARE(aksara.data(BookListModel::JudulRole).toString(), u"Aksara"_s);

        // The same order again, now with rows: this call does the reordering.
        model->sortBy(BookListModel::SortOrder(order));

        QCOMPARE(column(*model, BookListModel::JudulRole), titles);
        QVERIFY(aksara.isValid());
        QCOMPARE(aksara.row(), int(titles.indexOf(u"Aksara"_s)));
        QCOMPARE(aksara.data(BookListModel::JudulRole).toString(), u"Aksara"_s);
    }

    // The book screen reads its argument back as the catalogue entry; the wishlist button gets
    // the keys the wishlist knows.
    void argumentIsTheEntry() {
        // The fixture directory comes from an environment variable, and the file holds the result
        // object that is wrapped below.
        QFile f(qEnvironmentVariable("TORAVI_FIXTURES") + u"/api/catalogue_page.json"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        server->on(kCataloguePath,
                   Reply::json(200, {{"result", Json::parse(f.readAll().toStdString())}}));
        step(u"reload"_s);
        step(u"settle"_s);
        QCOMPARE(column(*model, BookListModel::EntryIdRole), (QStringList{u"bp-1"_s, u"bp-3"_s}));

        // argumentAt hands out a value the book screen turns back into a Payload; an empty result
        // fails the check.
        const auto first = RecordArgument::fromArgument<Payload>(model->argumentAt(0));
        QVERIFY(first);
        QCOMPARE(*first->id, u"bp-1"_s);
        QCOMPARE(*first->buku->judul, u"Laskar Ilmu"_s);
        QCOMPARE(*first->buku->hargaSewa, 250);
        QCOMPARE(*first->buku->promo->tipe, u"persen"_s);
        QCOMPARE(*first->jumlahSiapPinjam, 3);
        QCOMPARE(*first->createdAt,
                 QDateTime::fromString(u"2024-03-01T00:00:00.000Z"_s, Qt::ISODateWithMs));
        // katalogBukuPerpustakaan stays raw JSON: an object in the first entry and a bare string
        // in the second, both dumped compact.
        QCOMPARE(first->katalogBukuPerpustakaan->dump(),
                 std::string(R"({"id":"kat-1","nama":"Fiksi"})"));
        const auto third = RecordArgument::fromArgument<Payload>(model->argumentAt(1));
        QVERIFY(third);
        QCOMPARE(third->katalogBukuPerpustakaan->dump(), std::string(R"("kat-2")"));

        // The wishlist map carries id and the nested buku but leaves out katalogBukuPerpustakaan.
        const QVariantMap wish =
            model->data(model->index(0), BookListModel::BukuPerpustakaanRole).toMap();
        QCOMPARE(wish.value(u"id"_s).toString(), u"bp-1"_s);
        QCOMPARE(wish.value(u"buku"_s).toMap().value(u"judul"_s).toString(), u"Laskar Ilmu"_s);
        QVERIFY(!wish.contains(u"katalogBukuPerpustakaan"_s));

        // Rows past either end give an invalid value rather than an entry.
        QVERIFY(!model->argumentAt(2).isValid());
        QVERIFY(!model->argumentAt(-1).isValid());
    }

    // The member leaves the screen while a page is on its way: the model goes, the answer
    // finds nothing to change.
    void modelGoesWhileAPageIsOnItsWay() {
        // The first page takes 200 ms, so the model can be destroyed while it is still on its way.
        script = {{u"first"_s, titles({u"A1"_s}, 200)}, {u"x first"_s, titles({}, 400)}};
        step(u"reload"_s);
        // Waits until the server has recorded the request, so the reply really is pending when the
        // model goes.
        QTRY_COMPARE(requested().size(), 1);
        // The spy and the tester watch the model, so they go before it.
        failures.reset();
        tester.reset();
        model.reset();

        // A later, slower request: by its answer the first one has been answered too.
        CatalogueQuery probe;
        probe.search = u"x"_s;
        // The probe's answer is scripted at 400 ms and is sent later, so by the time waitFor
        // returns the first page's answer has been delivered with no model left to change.
        const auto r = QCoro::waitFor(
            api::buku_perpustakaan::getAllBukuPerpustakaan(kLibrary, probe.toJson()));
        // The probe itself must have succeeded, which shows that the event loop kept running.
        QVERIFY(r.data);
    }
};

QTEST_MAIN(TestPagedListModel)
#include "tst_paged_list_model.moc"
