// Change of password against a scripted server.
#include "api/auth/auth_data.h"
#include "auth_answers.h"
#include "presentation/auth/eye_tone.h"
#include "presentation/change_password/change_password_controller.h"
#include "shared/snackbar.h"
#include "sign_in_fixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace auth_answers;

// Registers ScriptServer::Reply with Qt's metatype system so that QTest::addColumn and QFETCH can
// carry scripted replies through the data-driven rows.
Q_DECLARE_METATYPE(ScriptServer::Reply)

class TestChangePasswordController : public QObject {
    Q_OBJECT

    ScriptServer server;
    // The scripted server and the environment live for the whole test case: initTestCase points
    // the environment at the server's url once, and init resets the stored preferences and the
    // recorded requests before each test.
    signin_test::Env env;
    // A QPointer becomes null when the controller is destroyed along with its route, so tests can
    // check QTRY_VERIFY(!c) without touching a dangling pointer.
    QPointer<ChangePasswordController> c;

    // Each setter is followed by onFormChange with the same text, in the order old, new, confirm,
    // so the button state is judged again after every field.
    void type(const QString &oldPass, const QString &newPass, const QString &confirm) {
        c->setOldPassword(oldPass);
        c->onFormChange(oldPass);
        c->setNewPassword(newPass);
        c->onFormChange(newPass);
        c->setConfirmPassword(confirm);
        c->onFormChange(confirm);
    }

private slots:
    void initTestCase() { env.pointAt(server.url()); }

    void init() {
        // Each test starts logged in with known tokens, so later checks can tell which token was
        // replaced and which was kept.
        env.freshPrefs();
        QVERIFY(env.write({{u"isLogin"_s, true},
                           {u"access"_s, u"access-lama"_s},
                           {u"refresh"_s, u"refresh-sesi"_s}}));
        // Clearing the recorded requests makes requestsTo().last() see only this test's calls.
        server.clearRequests();
        auto *nav = Navigator::instance();
        // Opening "/" and then pushing "/reset-password" leaves a stack of two, so a successful
        // change can be checked to return to just "/".
        nav->clearAndOpen(u"/"_s);
        nav->push(u"/reset-password"_s);
        // QVERIFY ends the test at once if the registry holds no ChangePasswordController after
        // the push.
        c = Registry::instance()->find<ChangePasswordController>();
        QVERIFY(c);
    }

    // The button is enabled only when all three fields are filled, the confirmation equals the new
    // password exactly (one character off, or a case difference, fails), and the new password
    // differs from the old one.
    void kirimNeedsThreeTextsAMatchAndANewPassword_data() {
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ready") << u"Lama#2024"_s << u"Baru#2025"_s << u"Baru#2025"_s << true;
        QTest::newRow("same as old") << u"Baca#2024"_s << u"Baca#2024"_s << u"Baca#2024"_s << false;
        QTest::newRow("confirmation one char off")
            << u"Lama#2024"_s << u"Baru#2025"_s << u"Baru#2026"_s << false;
        QTest::newRow("confirmation differs in case")
            << u"Lama#2024"_s << u"Baru#2025"_s << u"baru#2025"_s << false;
        QTest::newRow("no old") << QString() << u"Baru#2025"_s << u"Baru#2025"_s << false;
        QTest::newRow("no confirmation") << u"Lama#2024"_s << u"Baru#2025"_s << QString() << false;
    }
    void kirimNeedsThreeTextsAMatchAndANewPassword() {
        QFETCH(QString, oldPass);
        QFETCH(QString, newPass);
        QFETCH(QString, confirm);
        QFETCH(bool, enabled);
        // The form starts empty, so the button must be disabled before any typing.
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
        type(oldPass, newPass, confirm);
        QCOMPARE(c->buttonState(), int(enabled ? ButtonState::Enable : ButtonState::Disable));
    }

    void refusedChangeKeepsTheTokens_data() {
        QTest::addColumn<ScriptServer::Reply>("reply");
        QTest::addColumn<QString>("error");
        // Each row pairs a failure with its message: a dropped connection, a 400 whose message is
        // passed through as it stands, and a 502 HTML body with no message, where the text names
        // the status code.
        QTest::newRow("no connection") << dropped() << u"Kesalahan koneksi"_s;
        QTest::newRow("wrong old password")
            << message(400, "Password lama salah") << u"Password lama salah"_s;
        QTest::newRow("server fault without a message")
            << ScriptServer::Reply::text(502, "Bad Gateway", "text/html")
            << u"Terjadi kesalahan pada server (HTTP 502)"_s;
    }
    void refusedChangeKeepsTheTokens() {
        QFETCH(ScriptServer::Reply, reply);
        QFETCH(QString, error);
        server.on("/auth/change-password", reply);
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        // QCoro::waitFor runs the event loop until the submit coroutine finishes.
        QCoro::waitFor(c->submit());
        QVERIFY(c->isError());
        QCOMPARE(c->errorMessage(), error);
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
        QCOMPARE(c->oldEyeTone(), int(EyeTone::Error));
        // The stored access token is still the one written in init, because a refused change must
        // not touch the tokens.
        QCOMPARE(env.pref(u"access"_s), PrefValue(u"access-lama"_s));
        QCOMPARE(Navigator::instance()->currentName(), u"/reset-password"_s);

        // Editing any field clears the error and judges the form again.
        c->setConfirmPassword(u"Baru#202"_s);
        // "Baru#202" is one character short of the new password, so the error clears but the
        // button stays disabled.
        c->onFormChange(c->confirmPassword());
        QVERIFY(!c->isError());
        QVERIFY(c->errorMessage().isEmpty());
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
    }

    void changeStoresTheNewAccessTokenAndKeepsTheRefreshToken() {
        // The success answer carries only an access token, which is why the refresh token is
        // expected to stay "refresh-sesi".
        server.on("/auth/change-password",
                  ok({{"id", "usr-7"}, {"token", {{"accessToken", "access-baru"}}}}));
        server.on("/auth/profile", ok({{"id", "usr-7"}}));
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        // Taking the count before submitting checks for exactly one new snackbar, whatever earlier
        // tests showed.
        const int shown = Snackbar::instance()->shownCount();
        QCoro::waitFor(c->submit());

        const auto request = server.requestsTo("/auth/change-password").last();
        QCOMPARE(request.method, QByteArray("PATCH"));
        // The change is sent with the old token, and both passwords go out as hashes from
        // api::auth::hashString, not as typed text.
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-lama"));
        const auto body = request.json();
        QCOMPARE(str(body["currentPassword"]), api::auth::hashString(u"Lama#2024"_s));
        QCOMPARE(str(body["newPassword"]), api::auth::hashString(u"Baru#2025"_s));

        QCOMPARE(env.pref(u"access"_s), PrefValue(u"access-baru"_s));
        QCOMPARE(env.pref(u"refresh"_s), PrefValue(u"refresh-sesi"_s));
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        QTRY_VERIFY(!c); // gone with its route
        // QTRY waits because the snackbar may appear only after further turns of the event loop.
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shown + 1);
        QCOMPARE(Snackbar::instance()->message(), u"Berhasil mengganti Password"_s);

        // The next request carries the new token.
        QVERIFY(QCoro::waitFor(api::auth::authProfile()).data);
        QCOMPARE(server.requestsTo("/auth/profile").last().header("Authorization"),
                 QByteArray("Bearer access-baru"));
    }

    // The service has already let the old token go when its answer arrives: the new one is kept
    // even when the screen is gone by then.
    void newTokenIsStoredWhenTheScreenGoesMeanwhile() {
        server.on("/auth/change-password",
                  ok({{"id", "usr-7"}, {"token", {{"accessToken", "access-baru"}}}}).delayed(100));
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        const int shown = Snackbar::instance()->shownCount();
        // The task is started but not awaited yet; the route is then replaced, and awaiting
        // afterwards shows the coroutine still finishes and stores the token without its
        // controller.
        auto task = c->submit();
        Navigator::instance()->clearAndOpen(u"/"_s);
        QTRY_VERIFY(!c);
        QCoro::waitFor(std::move(task));

        QCOMPARE(env.pref(u"access"_s), PrefValue(u"access-baru"_s));
        QCOMPARE(env.pref(u"refresh"_s), PrefValue(u"refresh-sesi"_s));
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shown + 1);
        QCOMPARE(Snackbar::instance()->message(), u"Berhasil mengganti Password"_s);
    }

    // A token that could not be stored is no success: the form says so and stays.
    void unstoredTokenIsShownAsAFailure() {
        server.on("/auth/change-password",
                  ok({{"id", "usr-7"}, {"token", {{"accessToken", "access-baru"}}}}));
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        // The store's file cannot be replaced any more: a folder stands in its place.
        const QString file = SharedPreferencesManager::location().filePath;
        // Removing the preferences file and creating a folder at the same path makes the next
        // write of the store fail.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        // Closing any open snackbar and waiting until it is idle means that any snackbar shown by
        // the submit would be noticed.
        Snackbar::instance()->close();
        QTRY_VERIFY(Snackbar::instance()->isIdle());
        const int shown = Snackbar::instance()->shownCount();
        QCoro::waitFor(c->submit());

        QVERIFY(c);
        QVERIFY(c->isError());
        QCOMPARE(c->errorMessage(), ChangePasswordController::kNotStored);
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
        QCOMPARE(Navigator::instance()->currentName(), u"/reset-password"_s);
        // The count is unchanged and the snackbar is idle: no success message was shown.
        QCOMPARE(Snackbar::instance()->shownCount(), shown);
        QVERIFY(Snackbar::instance()->isIdle());
    }

    void eachFieldHasItsOwnEyeAndFocus() {
        // Toggling kNew reveals only the new-password field; the other two stay obscured.
        c->toggleObscure(ChangePasswordController::kNew);
        QVERIFY(c->isOldObscure());
        QVERIFY(!c->isNewObscure());
        QVERIFY(c->isConfirmObscure());
        // The focused field's eye takes the accent tone and the others stay muted; an empty name
        // clears the focus.
        c->setFocus(ChangePasswordController::kNew);
        QCOMPARE(c->newEyeTone(), int(EyeTone::Accent));
        QCOMPARE(c->oldEyeTone(), int(EyeTone::Muted));
        c->setFocus(QString());
        QCOMPARE(c->newEyeTone(), int(EyeTone::Muted));
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestChangePasswordController)
#include "tst_change_password_controller.moc"
