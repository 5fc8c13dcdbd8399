// Library sign-in against a loopback server: the stored code, the state of "Lanjut" while the
// member types, each answer of the lookup, the way to member sign-in and the support link.
#include "controller_bed.h"
#include "presentation/auth/auth_library_controller.h"
#include "shared/launch_url.h"
#include "shared/record_argument.h"
#include "shell/routes.h"
#include "sign_in_fixture.h"

using namespace signin_test;

namespace {

// A found library with a nested logo of size 2048 and one banner, so the route-argument round trip
// covers a nested record and a list.
Reply libraryAnswer() {
    return Reply::json(200, {{"result",
                              {{"id", "perpus-2"},
                               {"createdAt", "2024-01-05T08:00:00.000Z"},
                               {"nama", "SMA Harapan"},
                               {"kode", "HARAPAN02"},
                               {"tahunBerdiri", 1998},
                               {"warnaDasar", "Vovad"},
                               {"assetLogo", {{"id", "logo-2"}, {"size", 2048}}},
                               {"banner", {{{"id", "banner-1"}}}},
                               {"isAktif", true}}}});
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestAuthLibraryController : public QObject, ControllerBed {
    Q_OBJECT

    TempPreferences prefs;
    // Owned by the test and reset in cleanup before tearDown, so it goes before the navigator it
    // was given.
    std::unique_ptr<AuthLibraryController> controller;

    // The controller as the route makes it: entering "/auth-library", then its first lookup.
    void open() {
        // The stack holds only "/auth-library" before the controller is made, and the stored code
        // lookup has finished when open() returns.
        nav->clearAndOpen(u"/auth-library"_s);
        controller.reset(new AuthLibraryController(nav.get()));
        QCoro::waitFor(controller->loadStoredKode());
    }

private slots:

    // The navigator opens no route; the stored code is removed and the theme reset, so every test
    // starts with nothing stored and the default colours.
    void init() {
        serve();
        navigate();
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, PrefValue()}}));
        resetTheme();
    }

    // Controller first, then the navigator, server and disk in tearDown's order, then the default
    // link opener.
    void cleanup() {
        controller.reset();
        tearDown();
        Links::setOpener({});
    }

    void storedCodeFillsTheField_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<int>("state");
        QTest::newRow("stored code") << u"TORAVI01"_s << u"TORAVI01"_s << int(ButtonState::Enable);
        QTest::newRow("nothing stored") << QString() << QString() << int(ButtonState::Disable);
        // Empty stored text reads as nothing: the field stays empty and "Lanjut" stays off.
        QTest::newRow("empty text stored") << u""_s << QString() << int(ButtonState::Disable);
    }
    void storedCodeFillsTheField() {
        QFETCH(QString, stored);
        QFETCH(QString, kode);
        QFETCH(int, state);
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, textOrNothing(stored)}}));
        open();
        QCOMPARE(controller->kode(), kode);
        QCOMPARE(int(controller->buttonState()), state);
        QVERIFY(!controller->isError());
        QVERIFY(!controller->hasPerpustakaan());
    }

    // The controller is made without open(), so the typing lands before the stored code has been
    // read.
    void typingBeforeTheStoredCodeArrivesWins() {
        QVERIFY(storePrefs({{u"kodePerpustakaan"_s, u"TORAVI01"_s}}));
        controller.reset(new AuthLibraryController(nav.get()));
        controller->onKodeChanged(u"CEN"_s);
        // The stored "TORAVI01" arrives after "CEN" was typed and does not replace it.
        QCoro::waitFor(controller->loadStoredKode());
        QCOMPARE(controller->kode(), u"CEN"_s);
    }

    void typingEnablesLanjut_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("state");
        QTest::newRow("one character") << QStringList{u"T"_s} << int(ButtonState::Enable);
        // The state follows the last edit: empty text turns "Lanjut" off, and any other text, even
        // a single space, turns it on.
        QTest::newRow("typed then erased")
            << QStringList{u"T"_s, u""_s} << int(ButtonState::Disable);
        QTest::newRow("a space is a character") << QStringList{u" "_s} << int(ButtonState::Enable);
    }
    void typingEnablesLanjut() {
        QFETCH(QStringList, edits);
        QFETCH(int, state);
        open();
        // Off before any typing, since init removed the stored code.
        QCOMPARE(controller->buttonState(), ButtonState::Disable);
        for (const QString &text : edits)
            controller->onKodeChanged(text);
        QCOMPARE(controller->kode(), edits.last());
        QCOMPARE(int(controller->buttonState()), state);
    }

    void lookupFailureShowsUnderTheField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QByteArray>("path"); // none: no request leaves
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("error");
        // The same text serves as the server's 404 message and as the local answer for the dot
        // codes, where no request leaves.
        const QString notFound = u"Perpustakaan dengan kode tersebut tidak ditemukan"_s;
        QTest::newRow("unknown code: the server's message")
            << u"TIDAKADA"_s << true << QByteArray("/perpustakaan/TIDAKADA")
            << message(404, "Perpustakaan dengan kode tersebut tidak ditemukan") << notFound;
        // An empty field is still submitted, as "/perpustakaan/", and the server's own message is
        // shown.
        QTest::newRow("empty field: sent anyway, the server's answer shown")
            << QString() << true << QByteArray("/perpustakaan/")
            << message(404, "Alamat tidak ditemukan") << u"Alamat tidak ditemukan"_s;
        QTest::newRow("no connection")
            << u"TORAVI01"_s << false << QByteArray() << Reply{} << u"Kesalahan koneksi"_s;
        QTest::newRow("an answer without a message still explains")
            << u"TORAVI01"_s << true << QByteArray("/perpustakaan/TORAVI01")
            << Reply::text(502, "Bad Gateway") << u"Terjadi kesalahan pada server (HTTP 502)"_s;
        // A non-text "message" is shown as its JSON text.
        QTest::newRow("a message that is not text is shown as its JSON")
            << u"TORAVI01"_s << true << QByteArray("/perpustakaan/TORAVI01")
            << Reply::json(400, {{"message", {"kode", "salah"}}}) << u"[\"kode\",\"salah\"]"_s;
        // The client never sends a path segment of dots; such a code is just not a library's.
        QTest::newRow("a dot is no code") << u"."_s << true << QByteArray() << Reply{} << notFound;
        QTest::newRow("two dots are no code")
            << u".."_s << true << QByteArray() << Reply{} << notFound;
        // A 200 answer with an HTML body yields the unreadable-answer text, not an HTTP number.
        QTest::newRow("an unreadable success is no error number")
            << u"TORAVI01"_s << true << QByteArray("/perpustakaan/TORAVI01")
            << Reply::text(200, "<html>ok</html>", "text/html")
            << u"Jawaban server tidak dapat dibaca"_s;
    }
    void lookupFailureShowsUnderTheField() {
        QFETCH(QString, typed);
        QFETCH(bool, reachable);
        QFETCH(QByteArray, path);
        QFETCH(Reply, answer);
        QFETCH(QString, error);
        // Rows with an empty path script nothing, and the expected request count for them is zero.
        if (!reachable)
            pointApiAt(unreachableUrl());
        else if (!path.isEmpty())
            server->on(path, answer);
        open();
        if (!typed.isEmpty())
            controller->onKodeChanged(typed);

        QCoro::waitFor(controller->submit());

        QCOMPARE(server->requests().size(), path.isEmpty() ? 0 : 1);
        if (!path.isEmpty()) {
            QCOMPARE(server->requests().first().method, QByteArray("GET"));
            QCOMPARE(server->requests().first().path, path);
        }
        QVERIFY(controller->isError());
        QCOMPARE(controller->errorMessage(), error);
        // After every failure the button is off, no page is pushed, and the primary colour keeps
        // the value it had after resetTheme in init.
        QCOMPARE(controller->buttonState(), ButtonState::Disable);
        QVERIFY(!controller->hasPerpustakaan());
        QCOMPARE(nav->names(), QStringList{u"/auth-library"_s});
        QCOMPARE(AppTheme::instance()->primary().rgba(), 0xFF3DA3DCu);
    }

    // The fallback answers any path, so the encoded path can be read back whatever it is.
    void codeIsSentExactlyAsTyped() {
        server->setFallback([](const ScriptServer::Request &) {
            return message(404, "Perpustakaan dengan kode tersebut tidak ditemukan");
        });
        open();
        controller->onKodeChanged(u" toravi01/x"_s);
        QCoro::waitFor(controller->submit());
        // The leading space becomes "%20" and the slash "%2F", so " toravi01/x" stays one path
        // segment.
        QCOMPARE(server->requests().first().path, QByteArray("/perpustakaan/%20toravi01%2Fx"));
    }

    void editingAfterAnErrorHidesItAndReenables_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("state");
        QTest::newRow("code edited") << u"TORAVI0"_s << int(ButtonState::Enable);
        QTest::newRow("code erased") << QString() << int(ButtonState::Disable);
    }
    void editingAfterAnErrorHidesItAndReenables() {
        QFETCH(QString, edit);
        QFETCH(int, state);
        server->on("/perpustakaan/TORAVI",
                   message(404, "Perpustakaan dengan kode tersebut tidak ditemukan"));
        open();
        controller->onKodeChanged(u"TORAVI"_s);
        QCoro::waitFor(controller->submit());
        QVERIFY(controller->isError());

        controller->onKodeChanged(edit);
        // Editing only hides the error; errorMessage keeps its text, as checked below.
        QVERIFY(!controller->isError());
        QCOMPARE(int(controller->buttonState()), state);
        // Kept, but no longer shown.
        QCOMPARE(controller->errorMessage(),
                 u"Perpustakaan dengan kode tersebut tidak ditemukan"_s);
    }

    void foundLibraryOpensMemberSignInInItsColours() {
        // The 100 ms delay keeps the lookup open long enough to see the Loading state.
        server->on("/perpustakaan/HARAPAN02", libraryAnswer().delayed(100));
        open();
        controller->onKodeChanged(u"HARAPAN02"_s);

        auto task = controller->submit();
        // While the lookup runs the field and the button are off.
        QCOMPARE(controller->buttonState(), ButtonState::Loading);
        QCoro::waitFor(std::move(task));

        QVERIFY(!controller->isError());
        QCOMPARE(controller->buttonState(), ButtonState::Enable);
        QVERIFY(controller->hasPerpustakaan());
        QCOMPARE(controller->perpustakaan()->id, u"perpus-2"_s);
        // Waits for the theme to take the found library's colour; the value is compared as a fixed
        // number.
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), 0xFF00AB14u);
        // Member sign-in is pushed above the library page, not put in its place.
        QCOMPARE(nav->names(), (QStringList{u"/auth-library"_s, u"/auth-user"_s}));

        // The argument reads back into the same record.
        const QVariant argument = nav->currentArgument();
        // The argument is a QVariantMap carrying "kode"; fromArgument rebuilds the record, and
        // writing both records out must give the same JSON, including the logo's size and the
        // banner list.
        QCOMPARE(argument.typeId(), QMetaType::QVariantMap);
        QCOMPARE(argument.toMap().value(u"kode"_s).toString(), u"HARAPAN02"_s);
        const auto back = RecordArgument::fromArgument<api::perpustakaan::Perpustakaan>(argument);
        QVERIFY(back);
        QCOMPARE(api::writeRecord(*back), api::writeRecord(*controller->perpustakaan()));
        QCOMPARE(back->assetLogo->size, qint64(2048));
        QCOMPARE(back->banner.size(), 1);
        // Nothing is stored before the member signs in.
        QVERIFY(
            !QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"kodePerpustakaan"_s)));
    }

    // "Daftar Akun" stays pressable during a lookup; the sheet it opens must not stay behind,
    // under the member sign-in, where its "Batal" no longer closes it.
    void lookupThatEndsUnderTheSheetClosesItFirst() {
        // The sheet is opened while the lookup is still waiting on its 100 ms delay.
        server->on("/perpustakaan/HARAPAN02", libraryAnswer().delayed(100));
        open();
        controller->onKodeChanged(u"HARAPAN02"_s);
        auto task = controller->submit();
        controller->showRegisterInfo();
        QCOMPARE(nav->currentName(), Routes::registerInfoSheet);
        QCoro::waitFor(std::move(task));
        // Once the lookup ends, the sheet is gone and only the two sign-in pages remain.
        QCOMPARE(nav->names(), (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
    }

    void routeArgumentOfAnotherShapeReadsAsNothing_data() {
        QTest::addColumn<QVariant>("argument");
        // No argument, plain text, or a map whose "kode" is a number all read as no record.
        QTest::newRow("none") << QVariant();
        QTest::newRow("text") << QVariant(u"HARAPAN02"_s);
        QTest::newRow("wrong type inside")
            << QVariant(QVariantMap{{u"kode"_s, 12}, {u"nama"_s, u"x"_s}});
    }
    void routeArgumentOfAnotherShapeReadsAsNothing() {
        QFETCH(QVariant, argument);
        QVERIFY(!RecordArgument::fromArgument<api::perpustakaan::Perpustakaan>(argument));
    }

    // The sheet is pushed above the page and counts as an open dialog; closing it pops only the
    // sheet.
    void registerInfoOpensAndClosesAsASheet() {
        open();
        controller->showRegisterInfo();
        QCOMPARE(nav->names(), (QStringList{u"/auth-library"_s, Routes::registerInfoSheet}));
        QVERIFY(nav->isDialogOpen());
        controller->closeRegisterInfo();
        QCOMPARE(nav->names(), QStringList{u"/auth-library"_s});
        // With no sheet open, "Batal" leaves the page alone.
        controller->closeRegisterInfo();
        QCOMPARE(nav->names(), QStringList{u"/auth-library"_s});
    }

    void supportLinkCarriesThePhoneAndTheMessageAsGiven() {
        Settings::Values values = Settings::instance()->values();
        values.chatHost = u"api.whatsapp.com"_s;
        values.supportPhone = u"6281234567890"_s;
        Settings::instance()->setValues(values);
        // The URL is https, the chat host, "/send", the phone, then the message percent-encoded:
        // spaces become "%20" and "?" becomes "%3F", while "!" stays as it is.
        const QString expected =
            u"https://api.whatsapp.com/send?phone=6281234567890&text=Halo!%20Saya%20NAMA%20ANDA%20"
            "dari%20ASAL%20SEKOLAH.%20Saya%20ingin%20menggunakan%20VELANTO%20Digital%20Library%20"
            "untuk%20sekolah%20kami.%20Apakah%20bisa%20dibantu%20untuk%20tahap%20berikutnya%3F"_s;
        QCOMPARE(AuthLibraryController::supportChatUrl(), expected);

        QList<QUrl> opened;
        // Records the URL and reports success, so no application opens; cleanup puts back the
        // default opener.
        Links::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        open();
        QVERIFY(controller->contactSupport());
        QCOMPARE(opened.size(), 1);
        // The opener receives exactly the encoded bytes that supportChatUrl() returns.
        QCOMPARE(opened.first().toEncoded(), expected.toUtf8());
    }
};

QTEST_MAIN(TestAuthLibraryController)
#include "tst_auth_library_controller.moc"
