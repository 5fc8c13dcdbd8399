// Member sign-in, reset request and registration against a scripted server.
#include "api/auth/hash_string.h"
#include "auth_answers.h"
#include "presentation/auth/auth_user_controller.h"
#include "presentation/auth/eye_tone.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "sign_in_fixture.h"
#include "theme/app_theme.h"

#include <QPointer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace auth_answers;
using std::nullopt;

// Drives the member sign-in controller through its three forms (login, password-reset request and
// registration) against a ScriptServer that answers each path with a scripted reply. Each test
// checks button states, error texts, request bodies, stored preferences and the navigation stack.
// Before each test the preferences are fresh, the request log is empty, and the library route and
// then the sign-in route are opened. The controller is then found in the Registry and held in a
// QPointer, so a test can see it destroyed along with its route. The helpers always pair each
// setter with the matching form-change hook, which re-judges the buttons. The metatype declaration
// lets Reply values travel in data-driven columns.
Q_DECLARE_METATYPE(ScriptServer::Reply)

class TestAuthUserController : public QObject {
    Q_OBJECT

    ScriptServer server;
    // Points the code under test at the scripted server's address and owns the stored preferences
    // that the tests read back through write, pref and storedKeys.
    signin_test::Env env;
    // QPointer turns null once the controller is deleted, which is how the successful sign-in test
    // sees the controller go away with the sign-in routes.
    QPointer<AuthUserController> c;

    // The sign-in route as the library screen opens it, and its controller as the screen finds it.
    void openSignIn(const QVariant &argument = library()) {
        // Resetting the stack to the library route first gives the two-deep stack of library then
        // sign-in that the registration tests compare against.
        auto *nav = Navigator::instance();
        nav->clearAndOpen(u"/auth-library"_s);
        nav->push(u"/auth-user"_s, argument);
        // The controller is created by the route push, so it is looked up afterwards rather than
        // built here.
        c = Registry::instance()->find<AuthUserController>();
        QVERIFY(c);
    }
    void typeLogin(const QString &username, const QString &password) {
        // Each value is followed by the login hook with that same value, because the hook is the
        // step that re-judges the Masuk button.
        c->setUsername(username);
        c->onLoginFormChange(username);
        c->setPassword(password);
        c->onLoginFormChange(password);
    }
    void typeRegister(const QString &username, const QString &email, const QString &nama,
                      const QString &password) {
        // A table of member-function pointers sets username, email, nama and password in that
        // order, and hands each value to the registration hook right after its setter.
        for (auto [setter, value] : {std::pair{&AuthUserController::setUsername, username},
                                     {&AuthUserController::setEmail, email},
                                     {&AuthUserController::setNama, nama},
                                     {&AuthUserController::setPassword, password}}) {
            (c->*setter)(value);
            c->onRegisterFormChange(value);
        }
    }
    // Returns the requests to one path in the order they arrived, so .last() gives the newest
    // body.
    QList<ScriptServer::Request> sent(const QByteArray &path) { return server.requestsTo(path); }

private slots:
    // Runs once for the whole test case, so every test talks to the same server address.
    void initTestCase() { env.pointAt(server.url()); }

    void init() {
        // Fresh preferences keep keys stored by an earlier sign-in out of storedKeys. Clearing the
        // log keeps sent() counts to this test's own requests.
        env.freshPrefs();
        server.clearRequests();
        // With no argument, openSignIn uses the library() argument from auth_answers, which gives
        // the library name, logo and code that later tests expect.
        openSignIn();
    }

    void startsEmptyWithTheChosenLibrary() {
        // A freshly opened form has all three buttons disabled, the password hidden and the
        // default jenisKelamin.
        QCOMPARE(c->loginState(), int(ButtonState::Disable));
        QCOMPARE(c->registerState(), int(ButtonState::Disable));
        QCOMPARE(c->forgotState(), int(ButtonState::Disable));
        QVERIFY(c->isObscure());
        QCOMPARE(c->jenisKelamin(), u"Laki-Laki"_s);
        QCOMPARE(c->libraryName(), u"SMA Toravi"_s);
        // Only the ending of the logo URL is checked, which leaves the base address out of the
        // comparison.
        QVERIFY(c->libraryLogoUrl().toString().endsWith(u"/asset/public/logo-1"_s));
    }

    void unreadableArgumentLeavesNoLibrary_data() {
        // Three arguments that cannot be read as a library: nothing at all, a plain string, and a
        // map whose fields have the wrong types.
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("none") << QVariant();
        QTest::newRow("text") << QVariant(u"TORAVI01"_s);
        QTest::newRow("wrong types")
            << QVariant(QVariantMap{{u"id"_s, 12}, {u"nama"_s, QVariantList{1, 2}}});
    }
    void unreadableArgumentLeavesNoLibrary() {
        QFETCH(QVariant, argument);
        openSignIn(argument);
        QVERIFY(!c->hasPerpustakaan());
        // Without a library, the name falls back to "-" and the logo URL stays empty.
        QCOMPARE(c->libraryName(), u"-"_s);
        QVERIFY(c->libraryLogoUrl().isEmpty());
        // Signing in still asks, with an empty library id.
        server.on("/auth/login", message(401, "Perpustakaan tidak ditemukan"));
        // The missing library does not block the request: the form is still submitted.
        typeLogin(u"siswa"_s, u"x"_s);
        QCoro::waitFor(c->submitLogin());
        const auto body = sent("/auth/login").last().json();
        // The idPerpustakaan key is sent as an empty string rather than left out of the body.
        QVERIFY(body.contains("idPerpustakaan") && body["idPerpustakaan"] == "");
    }

    void storedUsernameFillsButMasukWaitsForThePassword() {
        QVERIFY(env.write({{u"username"_s, u"andi"_s}}));
        openSignIn();
        // QTRY_COMPARE polls, so the stored username may reach the field some time after the route
        // opens.
        QTRY_COMPARE(c->username(), u"andi"_s);
        // A username on its own is not enough to enable the button.
        QCOMPARE(c->loginState(), int(ButtonState::Disable));
        c->setPassword(u"p"_s);
        c->onLoginFormChange(u"p"_s);
        QCOMPARE(c->loginState(), int(ButtonState::Enable));
    }

    void refusedSignInStoresNothing_data() {
        // The rows cover a dropped connection, a server message, a non-JSON answer, a wrong or
        // missing role, and a missing or empty token or library id. All of the last group end in
        // kIncompleteAnswer.
        QTest::addColumn<ScriptServer::Reply>("reply");
        QTest::addColumn<QString>("error");
        const QString incomplete = AuthUserController::kIncompleteAnswer;
        QTest::newRow("no connection") << dropped() << u"Kesalahan koneksi"_s;
        QTest::newRow("server message")
            << message(401, "Username atau password salah") << u"Username atau password salah"_s;
        // An HTML body has no message to show, so the text is built from the status code: 502
        // gives "(HTTP 502)".
        QTest::newRow("answer without message") << Reply::text(502, "Bad Gateway", "text/html")
                                                << u"Terjadi kesalahan pada server (HTTP 502)"_s;
        QTest::newRow("staff role")
            << login("Pustakawan", "a", "r", "lib-1") << u"Aplikasi khusus Anggota Perpustakaan"_s;
        QTest::newRow("no role") << login(nullopt, "a", "r", "lib-1")
                                 << u"Aplikasi khusus Anggota Perpustakaan"_s;
        QTest::newRow("no access token") << login("Anggota", nullopt, "r", "lib-1") << incomplete;
        QTest::newRow("no refresh token") << login("Anggota", "a", nullopt, "lib-1") << incomplete;
        QTest::newRow("no library id") << login("Anggota", "a", "r", nullopt) << incomplete;
        QTest::newRow("empty access token") << login("Anggota", "", "r", "lib-1") << incomplete;
    }
    void refusedSignInStoresNothing() {
        QFETCH(ScriptServer::Reply, reply);
        QFETCH(QString, error);
        server.on("/auth/login", reply);
        typeLogin(u"siswa"_s, u"Baca#2024"_s);
        // This first checks that the form was valid before submitting, so the disabled button
        // afterwards comes from the refusal.
        QCOMPARE(c->loginState(), int(ButtonState::Enable));
        QCoro::waitFor(c->submitLogin());
        QVERIFY(c->isLoginError());
        QCOMPARE(c->loginError(), error);
        QCOMPARE(c->loginState(), int(ButtonState::Disable));
        // A refusal writes no preference at all, not even a partial set of keys.
        QVERIFY(env.storedKeys().isEmpty());
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);

        // Editing a field clears the error and judges the form again.
        c->setPassword(u"Baca#2025"_s);
        // Editing a field after the refusal clears the error and re-judges the form. A valid form
        // is enabled again.
        c->onLoginFormChange(u"Baca#2025"_s);
        QVERIFY(!c->isLoginError());
        QVERIFY(c->loginError().isEmpty());
        QCOMPARE(c->loginState(), int(ButtonState::Enable));
    }

    void memberSignInStoresEightKeysInOrderAndOpensHome() {
        // The answer's library id (lib-9) deliberately differs from the chosen library's id
        // (lib-1), so the test can tell which one ends up stored.
        server.on("/auth/login", login("Anggota", "acc-1", "ref-1", "lib-9"));
        // Whatever an earlier member left in the session does not reach the new one.
        Session *session = Registry::instance()->session();
        // An earlier member's profile and library id are seeded into the session, so the test can
        // check below that signing in clears them.
        api::auth::AuthProfile earlier;
        earlier.id = u"usr-1"_s;
        session->setProfile(earlier);
        session->setStoredLibraryId(u"lib-old"_s);
        // The leading space checks that the username is neither trimmed in the body nor in the
        // stored preference.
        typeLogin(u" siswa"_s, u"Baca#2024"_s);
        QCoro::waitFor(c->submitLogin());

        const auto body = sent("/auth/login").last().json();
        QCOMPARE(str(body["username"]), u" siswa"_s); // as typed, not trimmed
        // The password goes out as hashString of what was typed, never as the plain text.
        QCOMPARE(str(body["password"]), api::auth::hashString(u"Baca#2024"_s));
        // The request's library id comes from the chosen library argument, while the stored one
        // comes from the answer.
        QCOMPARE(str(body["idPerpustakaan"]), u"lib-1"_s);

        // The comparison is ordered, so it pins down the order in which the eight keys are written
        // as well as which keys they are.
        QCOMPARE(env.storedKeys(),
                 (QStringList{u"isLogin"_s, u"access"_s, u"refresh"_s, u"username"_s, u"idUser"_s,
                              u"kodePerpustakaan"_s, u"idPerpustakaan"_s, u"color"_s}));
        QCOMPARE(env.pref(u"isLogin"_s), PrefValue(true));
        QCOMPARE(env.pref(u"access"_s), PrefValue(u"acc-1"_s));
        QCOMPARE(env.pref(u"refresh"_s), PrefValue(u"ref-1"_s));
        QCOMPARE(env.pref(u"username"_s), PrefValue(u" siswa"_s));
        // usr-7 is not among the arguments given to login() here; it comes from the auth_answers
        // helper.
        QCOMPARE(env.pref(u"idUser"_s), PrefValue(u"usr-7"_s));
        // The library code stored is the chosen library's, the same code the registration body
        // sends.
        QCOMPARE(env.pref(u"kodePerpustakaan"_s), PrefValue(u"TORAVI01"_s));
        QCOMPARE(env.pref(u"idPerpustakaan"_s),
                 PrefValue(u"lib-9"_s)); // the answer's, not the choice
        QCOMPARE(env.pref(u"color"_s), PrefValue(u"Zodedo"_s));
        // Success replaces the whole stack with the home route, so no sign-in route stays below
        // it.
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        // The controller is deleted after the navigation rather than during it, hence the polling
        // check.
        QTRY_VERIFY(!c); // gone with the sign-in routes
        // The seeded profile and library id are cleared, so the new member starts from an empty
        // session.
        QVERIFY(!session->hasProfile());
        QVERIFY(session->storedLibraryId().isEmpty());
    }

    // submitLogin sends even while the button is disabled, as the done key on the password field
    // does. Validation is then left to the server.
    void doneOnThePasswordSendsEvenWithoutUsername() {
        server.on("/auth/login", message(400, "Username wajib diisi"));
        c->setPassword(u"rahasia"_s);
        c->onLoginFormChange(u"rahasia"_s);
        QCOMPARE(c->loginState(), int(ButtonState::Disable));
        QCoro::waitFor(c->submitLogin());
        QCOMPARE(sent("/auth/login").size(), 1);
        const auto body = sent("/auth/login").last().json();
        // The empty username is sent as an empty string, not dropped from the body.
        QVERIFY(body.contains("username") && body["username"] == "");
        QCOMPARE(c->loginError(), u"Username wajib diisi"_s);
    }

    void obscureAndFocus() {
        // Called with no argument, toggleObscure flips the flag; called with a bool, it sets the
        // flag to that value.
        c->toggleObscure();
        QVERIFY(!c->isObscure());
        c->toggleObscure(true);
        QVERIFY(c->isObscure());
        // The eye is Muted while the field is unfocused and Accent while it is focused.
        QCOMPARE(c->passwordEyeTone(), int(EyeTone::Muted));
        c->setPasswordFocus(true);
        QCOMPARE(c->passwordEyeTone(), int(EyeTone::Accent));
        // With no argument, setPasswordFocus leaves the focus as it was.
        c->setPasswordFocus(); // no value: unchanged
        QVERIFY(c->isPasswordFocused());
        server.on("/auth/login", message(401, "Salah"));
        QCoro::waitFor(c->submitLogin());
        // After a failed login the eye shows Error even though the field still has focus.
        QCOMPARE(c->passwordEyeTone(), int(EyeTone::Error));
    }

    // --- reset request ---

    void emailPattern_data() {
        // An accepted address needs an @ followed by a domain with a dot and a top-level part of
        // at least two letters, or a bracketed address literal. Capitals and a quoted local part
        // are allowed. Spaces, double dots, a missing @, surrounding whitespace and an empty
        // string are rejected.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("school address") << u"siswa@sekolah.sch.id"_s << true;
        QTest::newRow("capitals") << u"Siswa.Satu@Sekolah.ID"_s << true;
        QTest::newRow("quoted local part") << u"\"si swa\"@sekolah.id"_s << true;
        QTest::newRow("address literal") << u"siswa@[10.0.0.1]"_s << true;
        QTest::newRow("no dot after @") << u"siswa@sekolah"_s << false;
        QTest::newRow("one-letter top level") << u"siswa@sekolah.i"_s << false;
        QTest::newRow("space inside") << u"si swa@sekolah.id"_s << false;
        QTest::newRow("leading space") << u" siswa@sekolah.id"_s << false;
        QTest::newRow("trailing newline") << u"siswa@sekolah.id\n"_s << false;
        QTest::newRow("two dots") << u"siswa..satu@sekolah.id"_s << false;
        QTest::newRow("no at") << u"siswa.sekolah.id"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void emailPattern() {
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        c->setEmail(email);
        // The reset button's state follows the pattern alone, since the email is the only field of
        // that form.
        c->onForgotFormChange(email);
        QCOMPARE(c->forgotState(), int(accepted ? ButtonState::Enable : ButtonState::Disable));
    }

    void resetRequest_data() {
        QTest::addColumn<ScriptServer::Reply>("reply");
        QTest::addColumn<QString>("error"); // empty: the request went through
        // A successful answer carries the user, and the test expects no error text for it.
        QTest::newRow("sent") << ok({{"user", {{"id", "usr-7"}, {"email", "siswa@sekolah.id"}}}})
                              << QString();
        QTest::newRow("no connection") << dropped() << u"Kesalahan koneksi"_s;
        QTest::newRow("unknown address")
            << message(404, "Email tidak terdaftar") << u"Email tidak terdaftar"_s;
    }
    void resetRequest() {
        QFETCH(ScriptServer::Reply, reply);
        QFETCH(QString, error);
        server.on("/auth/forgot-password", reply);
        // Switches the screen to the reset form before filling it in.
        c->setIsForgot(true);
        c->setEmail(u"siswa@sekolah.id"_s);
        c->onForgotFormChange(c->email());
        QCoro::waitFor(c->submitForgot());
        QCOMPARE(str(sent("/auth/forgot-password").last().json()["email"]), u"siswa@sekolah.id"_s);
        // On success the sent flag is set and the button stays enabled. On a failure the error
        // flag is set and the button is disabled.
        QCOMPARE(c->isForgotSent(), error.isEmpty());
        QCOMPARE(c->isForgotError(), !error.isEmpty());
        QCOMPARE(c->forgotError(), error);
        QCOMPARE(c->forgotState(),
                 int(error.isEmpty() ? ButtonState::Enable : ButtonState::Disable));
    }

    // --- registration ---

    void daftarNeedsThreeLettersAValidEmailPasswordAndName_data() {
        // The registration button needs a username of at least three characters, a valid email,
        // and a non-empty name and password. Because the one-letter password "x" enables it, the
        // strength rules below do not gate the button.
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("complete") << u"abc"_s << u"a@b.id"_s << u"Ani"_s << u"x"_s << true;
        QTest::newRow("two letters") << u"ab"_s << u"a@b.id"_s << u"Ani"_s << u"x"_s << false;
        QTest::newRow("bad email") << u"abc"_s << u"a@b"_s << u"Ani"_s << u"x"_s << false;
        QTest::newRow("no name") << u"abc"_s << u"a@b.id"_s << QString() << u"x"_s << false;
        QTest::newRow("no password") << u"abc"_s << u"a@b.id"_s << u"Ani"_s << QString() << false;
    }
    void daftarNeedsThreeLettersAValidEmailPasswordAndName() {
        QFETCH(QString, username);
        QFETCH(QString, email);
        QFETCH(QString, nama);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        typeRegister(username, email, nama, password);
        QCOMPARE(c->registerState(), int(enabled ? ButtonState::Enable : ButtonState::Disable));
    }

    // _validatePassword returns the first rule that fails. An empty password gives no message.
    // Then come the length of at least eight characters, and the capital, small letter, digit and
    // symbol checks in that order.
    void passwordMessagesInOrder_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("three letters") << u"abc"_s << u"Password minimal 8 karakter"_s;
        // Every rule after the length fails here: the capital letter is asked for first.
        QTest::newRow("no letters at all")
            << u"12345678"_s << u"Password harus mengandung huruf besar (A-Z)"_s;
        QTest::newRow("eight small letters")
            << u"abcdefgh"_s << u"Password harus mengandung huruf besar (A-Z)"_s;
        QTest::newRow("eight capitals")
            << u"ABCDEFGH"_s << u"Password harus mengandung huruf kecil (a-z)"_s;
        QTest::newRow("no digit") << u"Abcdefgh"_s << u"Password harus mengandung angka (0-9)"_s;
        QTest::newRow("no symbol")
            << u"Abcdefg1"_s << u"Password harus mengandung simbol (!@#$%^&*)"_s;
        // The underscore does not count as a symbol, while the quote and the curly bracket do. So
        // the accepted symbols go beyond the ones the message names.
        QTest::newRow("underscore is no symbol")
            << u"Abcdef_1"_s << u"Password harus mengandung simbol (!@#$%^&*)"_s;
        QTest::newRow("with symbol") << u"Abcdefg1!"_s << QString();
        QTest::newRow("quote counts") << u"Abcdefg1\""_s << QString();
        QTest::newRow("curly bracket counts") << u"Abcdefg1}"_s << QString();
    }
    void passwordMessagesInOrder() {
        QFETCH(QString, password);
        QFETCH(QString, message);
        // The validator is called directly, bypassing the form and its hooks.
        QCOMPARE(c->_validatePassword(password), message);
    }

    void confirmationMustMatchExactly() {
        // The spy counts confirmProblemChanged across the four setter calls below.
        QSignalSpy problem(c.data(), &AuthUserController::confirmProblemChanged);
        c->setPassword(u"Baca#2024"_s);
        // The problem is recomputed on the password setter as well, so setting only the password
        // already reports a mismatch against the empty confirmation.
        QCOMPARE(c->confirmProblem(), u"Konfirmasi password tidak cocok"_s);
        c->setPasswordConfirm(u"baca#2024"_s);
        // The comparison is case-sensitive.
        QCOMPARE(c->confirmProblem(), u"Konfirmasi password tidak cocok"_s);
        c->setPasswordConfirm(u"Baca#2024"_s);
        QCOMPARE(c->confirmProblem(), QString());
        // The problem follows the password too.
        c->setPassword(u"Baca#2025"_s);
        QCOMPARE(c->confirmProblem(), u"Konfirmasi password tidak cocok"_s);
        // Four setter calls give four emissions, one of them the second call, which leaves the
        // mismatch text unchanged. So the signal fires on each call and not only on a change of
        // text.
        QCOMPARE(problem.size(), 4);
    }

    void registrationBody_data() {
        QTest::addColumn<QString>("telepon");
        QTest::newRow("without phone") << QString();
        QTest::newRow("with phone") << u"081234567890"_s;
    }
    void registrationBody() {
        QFETCH(QString, telepon);
        // The registration route is pushed on top of the sign-in route, and the same controller
        // serves both.
        server.on("/auth/register", ok({{"user", {{"id", "usr-9"}}}}));
        Navigator::instance()->push(u"/auth-register"_s);
        typeRegister(u"budi"_s, u"budi@sekolah.id"_s, u"Budi Santoso"_s, u"Rahasia#1"_s);
        c->setJenisKelamin(u"Perempuan"_s);
        c->setNoTelepon(telepon);
        // The count is taken before submitting, so the check below needs exactly one new snackbar.
        const int shown = Snackbar::instance()->shownCount();
        QCoro::waitFor(c->submitRegister());

        const auto body = sent("/auth/register").last().json();
        QStringList keys;
        // Keys are collected in iteration order, so the comparison checks their order as well as
        // which keys are present.
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QStringList expected{u"username"_s, u"email"_s,        u"password"_s,
                             u"nama"_s,     u"jenisKelamin"_s, u"kodePerpustakaan"_s};
        // noTelepon is only sent when a phone number was given.
        if (!telepon.isEmpty())
            expected << u"noTelepon"_s;
        QCOMPARE(keys, expected);
        QCOMPARE(str(body["password"]), api::auth::hashString(u"Rahasia#1"_s));
        QCOMPARE(str(body["jenisKelamin"]), u"Perempuan"_s);
        // The library code sent comes from the library argument the sign-in route was opened with.
        QCOMPARE(str(body["kodePerpustakaan"]), u"TORAVI01"_s);

        // Success: back to the sign-in with the form emptied and the notice shown.
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);
        QVERIFY(c);
        // Every text field is emptied, and jenisKelamin goes back to its default rather than
        // keeping Perempuan.
        QVERIFY(c->username().isEmpty() && c->email().isEmpty() && c->password().isEmpty() &&
                c->nama().isEmpty() && c->noTelepon().isEmpty());
        QCOMPARE(c->jenisKelamin(), u"Laki-Laki"_s);
        QCOMPARE(c->registerState(), int(ButtonState::Enable));
        QVERIFY(!c->isRegisterError());
        // The snackbar appears after the navigation, so its count is polled.
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shown + 1);
        QCOMPARE(Snackbar::instance()->title(), u"Sukses"_s);
        QCOMPARE(Snackbar::instance()->message(),
                 u"Registrasi berhasil! Silakan login dengan akun Anda."_s);
    }

    // The member went back to the sign-in form while the registration was on its way: its
    // success must not take a second step back, off the chosen library.
    void registrationSuccessGoesBackOnlyFromTheRegistration() {
        // The 100 ms delay makes the back() below happen while the request is still on its way.
        server.on("/auth/register", ok({{"user", {{"id", "usr-9"}}}}).delayed(100));
        Navigator::instance()->push(u"/auth-register"_s);
        typeRegister(u"budi"_s, u"budi@sekolah.id"_s, u"Budi Santoso"_s, u"Rahasia#1"_s);
        const int shown = Snackbar::instance()->shownCount();
        // The task is started but not awaited yet, so the navigation can happen before the answer
        // arrives.
        auto task = c->submitRegister();
        Navigator::instance()->back();
        QCoro::waitFor(std::move(task));

        // The stack is still library then sign-in: the late success did not pop a second route off
        // the stack.
        QCOMPARE(Navigator::instance()->names(),
                 (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
        QVERIFY(c);
        QVERIFY(!c->isRegisterError());
        // The form is still emptied and the notice still shown, even though the registration route
        // was already gone.
        QVERIFY(c->username().isEmpty());
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shown + 1);
        QCOMPARE(Snackbar::instance()->message(),
                 u"Registrasi berhasil! Silakan login dengan akun Anda."_s);
    }

    void refusedRegistrationKeepsTheForm_data() {
        QTest::addColumn<QVariant>("kode");
        QTest::addColumn<ScriptServer::Reply>("reply");
        QTest::addColumn<QString>("error");
        // The "unused" replies are never sent, because both rows without a library code fail
        // before any request is made.
        QTest::addColumn<bool>("asks"); // the library code is there to send
        QTest::newRow("taken") << QVariant(u"TORAVI01"_s)
                               << message(409, "Username sudah digunakan")
                               << u"Username sudah digunakan"_s << true;
        QTest::newRow("no connection")
            << QVariant(u"TORAVI01"_s) << dropped() << u"Kesalahan koneksi"_s << true;
        QTest::newRow("library without code")
            << QVariant() << message(500, "unused")
            << u"Kode perpustakaan tidak ditemukan. Silakan kembali dan pilih perpustakaan."_s
            << false;
        QTest::newRow("empty code")
            << QVariant(u""_s) << message(500, "unused")
            << u"Kode perpustakaan tidak ditemukan. Silakan kembali dan pilih perpustakaan."_s
            << false;
    }
    void refusedRegistrationKeepsTheForm() {
        QFETCH(QVariant, kode);
        QFETCH(ScriptServer::Reply, reply);
        QFETCH(QString, error);
        QFETCH(bool, asks);
        // The library argument carries the given code, which may be null or empty.
        openSignIn(library(kode));
        Navigator::instance()->push(u"/auth-register"_s);
        server.on("/auth/register", reply);
        typeRegister(u"budi"_s, u"budi@sekolah.id"_s, u"Budi"_s, u"Rahasia#1"_s);
        QCoro::waitFor(c->submitRegister());
        // The transport may try a dropped request twice; what counts is whether it asked.
        QCOMPARE(!sent("/auth/register").isEmpty(), asks);
        QVERIFY(c->isRegisterError());
        QCOMPARE(c->registerError(), error);
        // After a refusal the button stays enabled and the typed fields stay as they were, so the
        // member can try again.
        QCOMPARE(c->registerState(), int(ButtonState::Enable)); // another try is allowed
        QCOMPARE(c->username(), u"budi"_s);
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-register"_s);

        // A field of the form clears the box.
        c->setNama(u"Budi S"_s);
        // Editing a field clears the registration error, just as the login hook clears the login
        // error.
        c->onRegisterFormChange(c->nama());
        QVERIFY(!c->isRegisterError());
    }

    void kembaliOpensTheLibraryStepInDefaultColours() {
        // Switches to a library theme first, so the reset to the default theme can be seen.
        QCoro::waitFor(AppTheme::instance()->changePerpusThemeAsync(u"Zodedo"_s));
        QCOMPARE(AppTheme::instance()->colorName(), u"Zodedo"_s);
        // backToLibrary leaves only the library route on the stack and puts the theme back to its
        // default. The theme change is polled because it finishes later.
        c->backToLibrary();
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        QTRY_COMPARE(AppTheme::instance()->colorName(), u"Light Blue"_s);
    }

    void registrationSharesTheSignInTexts() {
        c->setUsername(u"citra"_s);
        Navigator::instance()->push(u"/auth-register"_s);
        // The registration route reuses the sign-in controller, so the texts typed on one form are
        // already in the other.
        QCOMPARE(Registry::instance()->find<AuthUserController>(), c.data());
        Navigator::instance()->back();
        QVERIFY(c);
        // Popping the registration route leaves the controller alive, and the username stays as it
        // was typed.
        QCOMPARE(c->username(), u"citra"_s);
    }
};

QTEST_MAIN(TestAuthUserController)
#include "tst_auth_user_controller.moc"
