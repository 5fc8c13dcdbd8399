// Member sign-in, registration, reset request and change of password against the reference
// service, through the controllers the screens use.
#include "api/auth/auth_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/auth_user_controller.h"
#include "presentation/change_password/change_password_controller.h"
#include "service_fixture.h"
#include "shared/snackbar.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "temp_preferences.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The service is started once for the whole run, while init resets the preferences before every
// test, so each test begins signed out on a fresh device but sees accounts that earlier tests
// created or changed on the service. Each test opens the member sign-in page through the Navigator
// and drives the controller the Registry holds for it, as the screen would.
class TestSignInAccount : public QObject {
    Q_OBJECT

    svctest::Service service;
    TempPreferences prefs;
    // Filled in initTestCase from the service's TORAVI01 record, which is written to JSON and read
    // back into a QVariantMap so that it can be pushed as the /auth-user route's parameters.
    QVariantMap toravi01; // the library as the library screen hands it on

    // Blocks on the coroutine; a key that was never written comes back as std::monostate, which
    // the refused sign-ins compare against.
    static PrefValue pref(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readValue(key));
    }
    // Gives an empty string both for an absent key and for a value of another type, so isEmpty
    // checks cover both cases.
    static QString text(const QString &key) {
        const PrefValue v = pref(key);
        return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
    }

    // Leaves the stack as /auth-library then /auth-user. The QPointer reads null once the
    // controller is destroyed, so later checks can tell whether the page is still there.
    QPointer<AuthUserController> openSignIn() {
        auto *nav = Navigator::instance();
        nav->clearAndOpen(u"/auth-library"_s);
        nav->push(u"/auth-user"_s, toravi01);
        return Registry::instance()->find<AuthUserController>();
    }
    // onLoginFormChange follows each setter, as it does for each edit on the screen, so the
    // controller re-evaluates the form after both fields are set.
    static void typeLogin(AuthUserController *c, const QString &user, const QString &password) {
        c->setUsername(user);
        c->onLoginFormChange(user);
        c->setPassword(password);
        c->onLoginFormChange(password);
    }

private slots:
    void initTestCase() {
        // The API URL points at the local service's port before connectSettings, so every request
        // made through the api functions goes to it; the routes let Navigator open pages by name.
        QVERIFY2(service.start(), qPrintable(service.error()));
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:%1"_s.arg(service.port());
        Settings::instance()->setValues(values);
        ApiShell::connectSettings(Settings::instance());
        Navigator::instance()->setRoutes(AppRoutes::pages());

        const auto lib = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        QVERIFY(lib.data);
        const std::string json = api::writeRecord(*lib.data).dump();
        toravi01 = QJsonDocument::fromJson(QByteArray::fromStdString(json)).toVariant().toMap();
        QVERIFY(!toravi01.isEmpty());
    }

    // QtTest calls init before each test function, including each data row of refusedSignIns.
    void init() {
        // A new device each time.
        prefs.reset();
    }

    void memberSignsInAndLandsOnHome() {
        auto c = openSignIn();
        QVERIFY(c);
        QCOMPARE(c->libraryName(), toravi01.value(u"nama"_s).toString());
        typeLogin(c, u"siswa"_s, u"Baca#2024"_s);
        QCoro::waitFor(c->submitLogin());
        // names() is the whole stack: a successful sign-in replaces both auth pages with the home
        // route alone.
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        QCOMPARE(pref(u"isLogin"_s), PrefValue(true));
        QCOMPARE(text(u"username"_s), u"siswa"_s);
        QCOMPARE(text(u"kodePerpustakaan"_s), u"TORAVI01"_s);
        QCOMPARE(text(u"idPerpustakaan"_s), toravi01.value(u"id"_s).toString());
        QCOMPARE(text(u"color"_s), u"Zodedo"_s);
        QVERIFY(!text(u"idUser"_s).isEmpty());
        QVERIFY(!text(u"access"_s).isEmpty());
        QVERIFY(!text(u"refresh"_s).isEmpty());
        // The stored sign-in is one the service accepts.
        QVERIFY(QCoro::waitFor(api::auth::authValidate()).data);
    }

    // An empty expected error means refusedSignIns asks the service for its message at run time
    // instead of hard-coding it.
    void refusedSignIns_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error"); // empty: the service's own message
        QTest::newRow("wrong password") << u"siswa"_s << u"Baca#2025"_s << QString();
        QTest::newRow("staff account")
            << u"pustakawan"_s << u"Baca#2024"_s << u"Aplikasi khusus Anggota Perpustakaan"_s;
    }
    void refusedSignIns() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, error);
        // For a wrong password the helper login must fail, and a raw POST to /auth/login with the
        // hashed password gives the exact message the controller has to show.
        if (error.isEmpty()) {
            const auto direct =
                service.login(username.toStdString(), "TORAVI01", password.toStdString());
            QVERIFY(!direct);
            const svctest::Reply reply = service.post(
                "/auth/login", svctest::json{{"username", username.toStdString()},
                                             {"password", svctest::digest(password.toStdString())},
                                             {"idPerpustakaan",
                                              toravi01.value(u"id"_s).toString().toStdString()}});
            error = svctest::qs(reply.message());
            QVERIFY(!error.isEmpty());
        }
        auto c = openSignIn();
        typeLogin(c, username, password);
        QCoro::waitFor(c->submitLogin());
        // Still non-null after the submit, so the sign-in page was not closed.
        QVERIFY(c);
        QVERIFY(c->isLoginError());
        QCOMPARE(c->loginError(), error);
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);
        // A refusal writes nothing: with preferences reset in init, isLogin and access stay
        // absent.
        QCOMPARE(pref(u"isLogin"_s), PrefValue(std::monostate{}));
        QCOMPARE(pref(u"access"_s), PrefValue(std::monostate{}));
    }

    // Registration uses the same controller as sign-in. After a success it returns to /auth-user,
    // shows a "Sukses" snackbar and clears the username.
    void registrationThenSignIn() {
        auto c = openSignIn();
        Navigator::instance()->push(u"/auth-register"_s);
        const QStringList texts{u"murid_baru"_s, u"murid.baru@sekolah.example"_s, u"Murid Baru"_s,
                                u"Rahasia#2025"_s};
        c->setUsername(texts[0]);
        c->setEmail(texts[1]);
        c->setNama(texts[2]);
        c->setPassword(texts[3]);
        c->onRegisterFormChange(texts[3]);
        QCOMPARE(c->registerState(), int(ButtonState::Enable));
        QCoro::waitFor(c->submitRegister());
        QVERIFY2(!c->isRegisterError(), qPrintable(c->registerError()));
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);
        QTRY_COMPARE(Snackbar::instance()->title(), u"Sukses"_s);
        QVERIFY(c->username().isEmpty());

        // The same name again is refused by the service, in the red box.
        Navigator::instance()->push(u"/auth-register"_s);
        // Same username with a different email: the service refuses, and back() leaves the
        // registration page before signing in with the new account.
        c->setUsername(texts[0]);
        c->setEmail(u"lain@sekolah.example"_s);
        c->setNama(texts[2]);
        c->setPassword(texts[3]);
        c->onRegisterFormChange(texts[3]);
        QCoro::waitFor(c->submitRegister());
        QVERIFY(c->isRegisterError());
        QCOMPARE(c->registerError(), u"Username sudah digunakan"_s);
        Navigator::instance()->back();

        typeLogin(c, texts[0], texts[3]);
        QCoro::waitFor(c->submitLogin());
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        QCOMPARE(text(u"username"_s), texts[0]);
    }

    // Forgot mode on the same controller; a successful request sets isForgotSent.
    void resetRequest() {
        auto c = openSignIn();
        c->setIsForgot(true);
        c->setEmail(u"siswa@sekolah.example"_s);
        c->onForgotFormChange(c->email());
        QCOMPARE(c->forgotState(), int(ButtonState::Enable));
        QCoro::waitFor(c->submitForgot());
        QVERIFY2(!c->isForgotError(), qPrintable(c->forgotError()));
        QVERIFY(c->isForgotSent());
    }

    // Uses andi, not siswa: the new password stays on the service for the rest of the run, and the
    // other tests sign in as siswa with Baca#2024.
    void changeOfPassword() {
        auto signIn = openSignIn();
        typeLogin(signIn, u"andi"_s, u"Baca#2024"_s);
        QCoro::waitFor(signIn->submitLogin());
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        // Both tokens are kept here so that the stored values can be compared after each attempt.
        const QString refresh = text(u"refresh"_s);
        const QString access = text(u"access"_s);

        Navigator::instance()->push(u"/reset-password"_s);
        QPointer<ChangePasswordController> c =
            Registry::instance()->find<ChangePasswordController>();
        QVERIFY(c);
        c->setOldPassword(u"Salah#0000"_s);
        c->setNewPassword(u"Baru#2025"_s);
        c->setConfirmPassword(u"Baru#2025"_s);
        c->onFormChange({});
        QCoro::waitFor(c->submit());
        QVERIFY(c->isError()); // wrong old password: the service's message
        QVERIFY(!c->errorMessage().isEmpty());
        // A refused change leaves the stored access token as it was.
        QCOMPARE(text(u"access"_s), access);

        c->setOldPassword(u"Baca#2024"_s);
        c->onFormChange({});
        QCOMPARE(c->buttonState(), int(ButtonState::Enable));
        QCoro::waitFor(c->submit());
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        // A successful change stores a new access token but keeps the refresh token, and returns
        // to a stack holding only home.
        QVERIFY(text(u"access"_s) != access);
        QCOMPARE(text(u"refresh"_s), refresh);
        // Requests go on with the new token, and the new password signs in.
        QVERIFY(QCoro::waitFor(api::auth::authProfile()).data);
        // Asks the service directly, so the new password is checked on the service itself and not
        // only in the app.
        QVERIFY(service.login("andi", "TORAVI01", "Baru#2025"));
    }
};

QTEST_MAIN(TestSignInAccount)
#include "tst_signin_account.moc"
