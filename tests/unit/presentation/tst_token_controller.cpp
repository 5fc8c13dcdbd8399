// The token screen's controller against a loopback server: the balance from the shared
// profile, the voucher button's cycle, what a redemption says, and the places that sell
// vouchers.
#include "controller_bed.h"
#include "presentation/home/home_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/token/token_controller.h"
#include "shared/launch_url.h"
#include "shared/snackbar.h"
#include "shell/routes.h"
#include "tst_home_world.h"

using namespace home_test;

namespace {
// The list of places that sell vouchers. init answers it with one titled web link that has an icon
// and one untitled file link.
const QByteArray kPlaces = "/list-get-voucher";
const QByteArray kProfile = "/auth/profile";

// Builds the body of the shared profile. The library's name and phone make the first of the
// places. A null token leaves the key out, which is how the "absent" balance row gets a profile
// with no balance.
Json profileWith(const Json &token) {
    Json p = {{"id", "u-1"},
              {"nama", "Siswa"},
              {"perpustakaan",
               {{"id", "lib-1"}, {"nama", "Perpustakaan Satu"}, {"noTelepon", "0813-1111-2222"}}}};
    if (!token.is_null())
        p["token"] = token;
    return p;
}
} // namespace

Q_DECLARE_METATYPE(Reply)

class TestTokenController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // Fetching through this controller fills the profile that the token screen reads its balance
    // and its library from.
    std::unique_ptr<ProfileController> profile;
    std::unique_ptr<TokenController> ctl;

    // Replaces any earlier controller and waits for its voucher places, so places() and vouchers()
    // are settled when a test reads them.
    TokenController &opened() {
        ctl = std::make_unique<TokenController>(nav.get());
        QCoro::waitFor(ctl->loadVouchers());
        return *ctl;
    }

private slots:
    // Every test starts signed in on the token screen above home, with a profile holding "150.00",
    // two places and a redeemable TORAVI-25. Tests override single answers with server->on before
    // opening.
    void init() {
        scriptWorld(serve());
        server->on(kProfile, result(profileWith("150.00")));
        server->on(kPlaces,
                   result({{"listGetVoucher",
                            Json::array({{{"id", "v1"},
                                          {"judul", "Koperasi"},
                                          {"link", "https://koperasi.example/v"},
                                          {"icon", {{"id", "ic-1"}}}},
                                         {{"id", "v2"}, {"link", "file:///etc/passwd"}}})}}));
        server->on("/voucher/redeem/TORAVI-25", result({{"id", "u-1"}, {"token", 175}}));
        navigate(Routes::home).push(Routes::token);
        QVERIFY(storeSignedIn());
        profile = std::make_unique<ProfileController>(nav.get());
        QVERIFY(quietSnackbar());
    }

    // The opener goes back to the default first, because a test's opener captures a list local to
    // that test.
    void cleanup() {
        Links::setOpener({});
        ctl.reset();
        profile.reset();
        tearDown();
    }

    void balanceUpToTheFirstDot_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimals") << u"150.00"_s << u"150"_s;
        QTest::newRow("whole") << u"75"_s << u"75"_s;
        // Only the text before the first dot shows, so "1.500.25" gives "1".
        QTest::newRow("two dots") << u"1.500.25"_s << u"1"_s;
        // With no token in the profile, the balance stays empty.
        QTest::newRow("absent") << QString() << QString();
    }
    void balanceUpToTheFirstDot() {
        QFETCH(QString, token);
        QFETCH(QString, shown);
        server->on(kProfile,
                   result(profileWith(token.isNull() ? Json() : Json(token.toStdString()))));
        auto &c = opened();
        // Nothing follows the words while the profile is not there.
        QCOMPARE(c.balanceText(), QString());
        QSignalSpy changed(&c, &TokenController::balanceChanged);
        QVERIFY(QCoro::waitFor(profile->fetchProfile()));
        // One fetch of the profile raises exactly one balance change.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.balanceText(), shown);
    }

    // disable -> enable (typed) -> loading -> disable (redeemed, field cleared).
    void voucherCycle() {
        // The 200 ms delay keeps the button in Loading long enough to see it before the answer.
        server->on("/voucher/redeem/TORAVI-25",
                   result({{"id", "u-1"}, {"token", 175}}).delayed(200));
        // The profile fetched after the redemption carries the new balance, so 175 can only come
        // from that second fetch.
        server->on(kProfile, result(profileWith("175.00")));
        auto &c = opened();
        QCOMPARE(c.redeemState(), int(ButtonState::Disable));
        // Any text enables the button, and an empty field disables it again.
        c.onChanged(u"T"_s);
        QCOMPARE(c.redeemState(), int(ButtonState::Enable));
        c.onChanged(QString());
        QCOMPARE(c.redeemState(), int(ButtonState::Disable));
        c.onChanged(u"TORAVI-25"_s);
        QSignalSpy cleared(&c, &TokenController::voucherCleared);
        c.redeem();
        // Loading is set before redeem returns, while the request is still out.
        QCOMPARE(c.redeemState(), int(ButtonState::Loading));
        QTRY_COMPARE(c.redeemState(), int(ButtonState::Disable));
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(c.voucherText(), QString());
        expectSnack(QString(), TokenController::kRedeemed);
        QCOMPARE(server->requestsTo("/voucher/redeem/TORAVI-25").first().method,
                 QByteArray("POST"));
        // The balance everywhere follows the profile fetched again.
        QTRY_COMPARE(c.balanceText(), u"175"_s);
    }

    void aRefusedCodeStaysForAnotherTry_data() {
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A refusal shows "Error" and the status as the title, with the service's message as the
        // text.
        QTest::newRow("unknown") << message(404, "Kode voucher tidak ditemukan") << u"Error 404"_s
                                 << u"Kode voucher tidak ditemukan"_s;
        QTest::newRow("used") << message(400, "Kode voucher sudah digunakan") << u"Error 400"_s
                              << u"Kode voucher sudah digunakan"_s;
        // A dropped connection gives no title, only the connection message.
        QTest::newRow("no answer") << Reply::json(200, {}).endingWith(Reply::Ending::Drop)
                                   << QString() << u"Terjadi kesalahan koneksi"_s;
    }
    void aRefusedCodeStaysForAnotherTry() {
        QFETCH(Reply, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        server->on("/voucher/redeem/SALAH", answer);
        auto &c = opened();
        c.onChanged(u"SALAH"_s);
        QCoro::waitFor(c.redeemTask());
        expectSnack(title, text);
        // After a failure the button is enabled again, the code stays in the field, and the
        // profile is not fetched.
        QCOMPARE(c.redeemState(), int(ButtonState::Enable));
        QCOMPARE(c.voucherText(), u"SALAH"_s);
        QCOMPARE(server->requestsTo(kProfile).size(), 0);
    }

    // What the member typed goes out as one path segment, blanks and slashes included.
    void theCodeIsSentAsTyped() {
        auto &c = opened();
        c.onChanged(u" A/B?C "_s);
        QCoro::waitFor(c.redeemTask());
        // The blanks, the slash and the question mark are percent-encoded, so " A/B?C " stays one
        // segment and nothing becomes a query.
        QCOMPARE(server->requests().last().path, QByteArray("/voucher/redeem/%20A%2FB%3FC%20"));
    }

    void placesListTheLibraryFirst() {
        auto &c = opened();
        // The library's own entry takes its name from the profile, so the profile is fetched
        // before the places are read.
        QVERIFY(QCoro::waitFor(profile->fetchProfile()));
        const QVariantList places = c.places();
        QCOMPARE(places.size(), 3);
        const QVariantMap own = places[0].toMap();
        QCOMPARE(own.value(u"name"_s).toString(), u"Perpustakaan Satu"_s);
        // The library's entry links to a chat: an https URL on /send, with the library's phone as
        // the phone parameter.
        const QUrl chat(own.value(u"link"_s).toString());
        QCOMPARE(chat.scheme(), u"https"_s);
        QCOMPARE(chat.path(), u"/send"_s);
        QCOMPARE(QUrlQuery(chat).queryItemValue(u"phone"_s), u"0813-1111-2222"_s);
        QCOMPARE(places[1].toMap().value(u"name"_s).toString(), u"Koperasi"_s);
        QVERIFY(places[1].toMap().value(u"logoUrl"_s).toUrl().toString().endsWith(u"ic-1"_s));
        // A place without a title shows "-".
        QCOMPARE(places[2].toMap().value(u"name"_s).toString(), u"-"_s);

        QStringList opened;
        Links::setOpener([&](const QUrl &u) {
            opened << u.toString();
            return true;
        });
        QVERIFY(c.openPlace(1));
        // Only web links leave the application.
        QVERIFY(!c.openPlace(2));
        // An index past the end of the list opens nothing.
        QVERIFY(!c.openPlace(7));
        QCOMPARE(opened, QStringList{u"https://koperasi.example/v"_s});
    }

    void withoutPlacesTheLibraryStays() {
        // A failed places list shows the error and leaves only the library's entry, named "-"
        // because no profile was fetched here.
        server->on(kPlaces, message(500, "Rusak"));
        auto &c = opened();
        expectSnack(u"Error 500"_s, u"Rusak"_s);
        QVERIFY(!c.vouchers());
        QCOMPARE(c.places().size(), 1);
        QCOMPARE(c.places()[0].toMap().value(u"name"_s).toString(), u"-"_s);
    }

    // The info sheet is a route of its own: opening it pushes it over the token screen, and
    // closing it goes back.
    void theSheetOpensAndCloses() {
        auto &c = opened();
        c.showVoucherInfo();
        QCOMPARE(nav->currentName(), Routes::tokenInfoSheet);
        c.closeVoucherInfo();
        QCOMPARE(nav->currentName(), Routes::token);
    }
};

QTEST_MAIN(TestTokenController)
#include "tst_token_controller.moc"
