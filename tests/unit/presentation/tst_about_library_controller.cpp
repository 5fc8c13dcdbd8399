// The library information screen's controller against a loopback service: which library it
// asks for, what each field shows (masked phone, "-" for what is missing), failures, and an
// answer that arrives after the member left.
#include "api/api_path.h"
#include "controller_bed.h"
#include "operation_end.h"
#include "presentation/about_library/about_library_controller.h"
#include "shared/snackbar.h"
#include "sign_in_fixture.h"

using namespace signin_test;
using Json = nlohmann::ordered_json;

namespace {

// Every field the screen shows is filled; aLaterLoadWinsOverAnEarlierSlowerOne changes only "nama"
// in a copy.
Json fullLibrary() {
    return {{"id", "perp-1"},
            {"nama", "SMA Negeri 1 Toravi"},
            {"kode", "TORAVI01"},
            {"noTelepon", "081234567890"},
            {"deskripsi", "Perpustakaan sekolah yang nyaman."},
            {"tahunBerdiri", "1998"},
            {"warnaDasar", "Zodedo"},
            {"assetLogo", {{"id", "logo-7"}, {"originalName", "logo.png"}}},
            {"alamat", {{"detailAlamat", "Jl. Merdeka No. 1"}, {"kodePos", "12345"}}}};
}

} // namespace

// These let Reply and the two optionals serve as QTest data columns.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Json>)

class TestAboutLibraryController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;

private slots:
    // Each test gets a new server (no disk) and the stored code "TORAVI01", which load() asks for
    // as "/perpustakaan/TORAVI01".
    void init() {
        serve();
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, u"TORAVI01"_s}}));
    }

    // The snack bar is closed and awaited until hidden, so the next test's title and shownCount
    // are its own.
    void cleanup() {
        tearDown();
        Snackbar::instance()->close();
        QTRY_VERIFY(!Snackbar::instance()->isVisible());
    }

    void phoneKeepsThreeCharactersAndHidesTheRest_data() {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<QString>("shown");
        // Absent, empty and blank give "-"; up to three characters show whole; each character
        // after the third becomes one "x", e.g. "0211" gives "021x", and twelve digits give "081"
        // and nine x.
        QTest::newRow("absent") << std::optional<QString>() << u"-"_s;
        QTest::newRow("empty") << std::optional(QString()) << u"-"_s;
        QTest::newRow("blank") << std::optional(u"   "_s) << u"-"_s;
        QTest::newRow("shorter than three") << std::optional(u"12"_s) << u"12"_s;
        QTest::newRow("exactly three") << std::optional(u"021"_s) << u"021"_s;
        QTest::newRow("four") << std::optional(u"0211"_s) << u"021x"_s;
        QTest::newRow("twelve: three and nine x")
            << std::optional(u"081234567890"_s) << u"081xxxxxxxxx"_s;
        // "+62 21-555" is ten characters: "+62" stays, and the space, digits and dash become seven
        // x.
        QTest::newRow("spaces and signs count as characters")
            << std::optional(u"+62 21-555"_s) << u"+62xxxxxxx"_s;
        // A character outside the basic plane is one character, never half of one.
        QTest::newRow("wide characters")
            << std::optional(u"\U0001D7D8\U0001D7D9\U0001D7DA\U0001D7DB"_s)
            << u"\U0001D7D8\U0001D7D9\U0001D7DAx"_s;
    }
    void phoneKeepsThreeCharactersAndHidesTheRest() {
        QFETCH(std::optional<QString>, phone);
        QFETCH(QString, shown);
        QCOMPARE(AboutLibraryController::maskPhone(phone), shown);
    }

    void foundingYearShowsTextOrNumber_data() {
        QTest::addColumn<std::optional<Json>>("year");
        QTest::addColumn<QString>("shown");
        // Absent, null, empty text and a boolean all give "-"; text shows as it is, and a number
        // shows as its digits.
        QTest::newRow("absent") << std::optional<Json>() << u"-"_s;
        QTest::newRow("null") << std::optional<Json>(Json(nullptr)) << u"-"_s;
        QTest::newRow("text") << std::optional<Json>(Json("1998")) << u"1998"_s;
        QTest::newRow("empty text") << std::optional<Json>(Json("")) << u"-"_s;
        QTest::newRow("number") << std::optional<Json>(Json(2005)) << u"2005"_s;
        QTest::newRow("neither") << std::optional<Json>(Json(true)) << u"-"_s;
    }
    void foundingYearShowsTextOrNumber() {
        QFETCH(std::optional<Json>, year);
        QFETCH(QString, shown);
        QCOMPARE(AboutLibraryController::yearText(year), shown);
    }

    void libraryOfTheStoredCodeFillsTheScreen() {
        server->on("/perpustakaan/TORAVI01", Reply::json(200, {{"result", fullLibrary()}}));
        AboutLibraryController controller;
        // Exactly one change signal is expected for one successful load.
        QSignalSpy changed(&controller, &AboutLibraryController::perpustakaanChanged);
        QVERIFY(!controller.isLoaded());
        QVERIFY(QCoro::waitFor(controller.load()));
        QCOMPARE(changed.size(), 1);
        QVERIFY(controller.isLoaded());
        QCOMPARE(controller.nama(), u"SMA Negeri 1 Toravi"_s);
        QCOMPARE(controller.deskripsi(), u"Perpustakaan sekolah yang nyaman."_s);
        QCOMPARE(controller.tahunBerdiri(), u"1998"_s);
        // The twelve-digit phone is masked, and alamat comes from "detailAlamat" inside "alamat".
        QCOMPARE(controller.noTelepon(), u"081xxxxxxxxx"_s);
        QCOMPARE(controller.alamat(), u"Jl. Merdeka No. 1"_s);
        QCOMPARE(controller.logoUrl(), APIPath::publicAsset(u"logo-7"_s));
        // The logo URL is built on the API root that serve() pointed at, from the asset id
        // "logo-7".
        QVERIFY(controller.logoUrl().startsWith(server->url()));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().first().method, QByteArray("GET"));
    }

    // The record arrives with nothing but its id: the screen shows, every field as "-".
    void aBareLibraryShowsDashes() {
        server->on("/perpustakaan/TORAVI01", Reply::json(200, {{"result", {{"id", "perp-1"}}}}));
        AboutLibraryController controller;
        QVERIFY(QCoro::waitFor(controller.load()));
        QVERIFY(controller.isLoaded());
        for (const QString &text :
             {controller.nama(), controller.deskripsi(), controller.tahunBerdiri(),
              controller.noTelepon(), controller.alamat()})
            QCOMPARE(text, u"-"_s);
        // A missing logo gives an empty URL, not "-".
        QCOMPARE(controller.logoUrl(), QString());
    }

    // Nothing stored (a sign-in that never finished): the empty code is asked for, and the
    // service's refusal is reported.
    void withoutAStoredCodeTheEmptyCodeIsAskedFor() {
        // A null PrefValue removes the key; the fallback answers any path with 404, so the request
        // still gets an answer.
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, PrefValue()}}));
        server->setFallback([](const ScriptServer::Request &) {
            return message(404, "Perpustakaan tidak ditemukan");
        });
        AboutLibraryController controller;
        QVERIFY(!QCoro::waitFor(controller.load()));
        QCOMPARE(server->requests().size(), 1);
        // The empty code leaves the path ending in a slash.
        QCOMPARE(server->requests().first().path, QByteArray("/perpustakaan/"));
        QVERIFY(!controller.isLoaded());
    }

    void failureShowsOneSnackbarAndLeavesTheScreenBlank_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Without a connection no title is expected; a 500 whose body is plain text still gets
        // "Error 500" and a general message.
        QTest::newRow("no connection")
            << false << Reply{} << QString() << u"Terjadi kesalahan koneksi"_s;
        QTest::newRow("unknown library") << true << message(404, "Perpustakaan tidak ditemukan")
                                         << u"Error 404"_s << u"Perpustakaan tidak ditemukan"_s;
        QTest::newRow("inactive library") << true << message(403, "Perpustakaan tidak aktif")
                                          << u"Error 403"_s << u"Perpustakaan tidak aktif"_s;
        QTest::newRow("server fault without a message")
            << true << Reply::text(500, "Internal Server Error") << u"Error 500"_s
            << u"Terjadi Kesalahan"_s;
    }
    void failureShowsOneSnackbarAndLeavesTheScreenBlank() {
        QFETCH(bool, reachable);
        QFETCH(Reply, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Unreachable rows point the API at a port nothing listens on; the others script only the
        // stored code's path.
        if (reachable)
            server->on("/perpustakaan/TORAVI01", answer);
        else
            pointApiAt(unreachableUrl());
        // Counting from the current total checks that exactly one snack bar comes from this load,
        // whatever earlier tests showed.
        const int shownBefore = Snackbar::instance()->shownCount();
        AboutLibraryController controller;
        QVERIFY(!QCoro::waitFor(controller.load()));
        QVERIFY(!controller.isLoaded());
        QCOMPARE(controller.nama(), u"-"_s);
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
        QCOMPARE(Snackbar::instance()->title(), title);
        QCOMPARE(Snackbar::instance()->message(), message);
        QCOMPARE(Snackbar::instance()->color(), QColor(0xF4, 0x43, 0x36)); // red
    }

    void anAnswerAfterTheMemberLeftIsDropped() {
        // The 500 answer comes 300 ms late, leaving time to destroy the controller while the
        // request is still open.
        server->on("/perpustakaan/TORAVI01", message(500, "Gagal").delayed(300));
        const int shownBefore = Snackbar::instance()->shownCount();
        auto controller = std::make_unique<AboutLibraryController>();
        auto running = controller->load();
        // Waits until the server has the request, so the controller is deleted with the answer in
        // flight.
        QTRY_COMPARE(server->requests().size(), 1);
        controller.reset();
        QVERIFY(endedWithItsOwner(std::move(running)));
        // The late 500 adds no snack bar.
        QCOMPARE(Snackbar::instance()->shownCount(), shownBefore);
    }

    // Two visits' worth of loads on one controller: the later one decides what shows.
    void aLaterLoadWinsOverAnEarlierSlowerOne() {
        Json older = fullLibrary();
        older["nama"] = "Nama Lama";
        // The first request gets the 400 ms delayed "Nama Lama" record; the second gets the full
        // record at once.
        server->onSequence("/perpustakaan/TORAVI01",
                           {Reply::json(200, {{"result", older}}).delayed(400),
                            Reply::json(200, {{"result", fullLibrary()}})});
        AboutLibraryController controller;
        auto first = controller.load();
        QTRY_COMPARE(server->requests().size(), 1);
        // The second load finishes first and succeeds; the earlier one then resolves false and
        // does not overwrite "nama".
        QVERIFY(QCoro::waitFor(controller.load()));
        QVERIFY(!QCoro::waitFor(std::move(first)));
        QCOMPARE(controller.nama(), u"SMA Negeri 1 Toravi"_s);
    }
};

QTEST_MAIN(TestAboutLibraryController)
#include "tst_about_library_controller.moc"
