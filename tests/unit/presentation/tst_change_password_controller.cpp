// Change of password against a scripted server.
#include "api/auth/auth_data.h"
#include "auth_answers.h"
#include "auth_test_env.h"
#include "presentation/auth/eye_tone.h"
#include "presentation/change_password/change_password_controller.h"
#include "shared/snackbar.h"

#include <QPointer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace auth_answers;

Q_DECLARE_METATYPE(ScriptServer::Reply)

class TestChangePasswordController : public QObject {
    Q_OBJECT

    ScriptServer server;
    AuthTestEnv env;
    QPointer<ChangePasswordController> c;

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
        env.freshPrefs();
        QVERIFY(env.write({{u"isLogin"_s, true},
                           {u"access"_s, u"access-lama"_s},
                           {u"refresh"_s, u"refresh-sesi"_s}}));
        server.clearRequests();
        auto *nav = Navigator::instance();
        nav->clearAndOpen(u"/"_s);
        nav->push(u"/reset-password"_s);
        c = Registry::instance()->find<ChangePasswordController>();
        QVERIFY(c);
    }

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
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
        type(oldPass, newPass, confirm);
        QCOMPARE(c->buttonState(), int(enabled ? ButtonState::Enable : ButtonState::Disable));
    }

    void refusedChangeKeepsTheTokens_data() {
        QTest::addColumn<ScriptServer::Reply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("no connection") << dropped() << u"Kesalahan koneksi"_s;
        QTest::newRow("wrong old password")
            << message(400, "Password lama salah") << u"Password lama salah"_s;
    }
    void refusedChangeKeepsTheTokens() {
        QFETCH(ScriptServer::Reply, reply);
        QFETCH(QString, error);
        server.on("/auth/change-password", reply);
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        QCoro::waitFor(c->submit());
        QVERIFY(c->isError());
        QCOMPARE(c->errorMessage(), error);
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
        QCOMPARE(c->oldEyeTone(), int(EyeTone::Error));
        QCOMPARE(env.pref(u"access"_s), PrefValue(u"access-lama"_s));
        QCOMPARE(Navigator::instance()->currentName(), u"/reset-password"_s);

        // Editing any field clears the error and judges the form again.
        c->setConfirmPassword(u"Baru#202"_s);
        c->onFormChange(c->confirmPassword());
        QVERIFY(!c->isError());
        QVERIFY(c->errorMessage().isEmpty());
        QCOMPARE(c->buttonState(), int(ButtonState::Disable));
    }

    void changeStoresTheNewAccessTokenAndKeepsTheRefreshToken() {
        server.on("/auth/change-password",
                  ok({{"id", "usr-7"}, {"token", {{"accessToken", "access-baru"}}}}));
        server.on("/auth/profile", ok({{"id", "usr-7"}}));
        type(u"Lama#2024"_s, u"Baru#2025"_s, u"Baru#2025"_s);
        const int shown = Snackbar::instance()->shownCount();
        QCoro::waitFor(c->submit());

        const auto request = server.requestsTo("/auth/change-password").last();
        QCOMPARE(request.method, QByteArray("PATCH"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-lama"));
        const auto body = request.json();
        QCOMPARE(str(body["currentPassword"]), api::auth::hashString(u"Lama#2024"_s));
        QCOMPARE(str(body["newPassword"]), api::auth::hashString(u"Baru#2025"_s));

        QCOMPARE(env.pref(u"access"_s), PrefValue(u"access-baru"_s));
        QCOMPARE(env.pref(u"refresh"_s), PrefValue(u"refresh-sesi"_s));
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/"_s});
        QTRY_VERIFY(!c); // gone with its route
        QTRY_COMPARE(Snackbar::instance()->shownCount(), shown + 1);
        QCOMPARE(Snackbar::instance()->message(), u"Berhasil mengganti Password"_s);

        // The next request carries the new token.
        QVERIFY(QCoro::waitFor(api::auth::authProfile()).data);
        QCOMPARE(server.requestsTo("/auth/profile").last().header("Authorization"),
                 QByteArray("Bearer access-baru"));
    }

    void eachFieldHasItsOwnEyeAndFocus() {
        c->toggleObscure(ChangePasswordController::kNew);
        QVERIFY(c->isOldObscure());
        QVERIFY(!c->isNewObscure());
        QVERIFY(c->isConfirmObscure());
        c->setFocus(ChangePasswordController::kNew);
        QCOMPARE(c->newEyeTone(), int(EyeTone::Accent));
        QCOMPARE(c->oldEyeTone(), int(EyeTone::Muted));
        c->setFocus(QString());
        QCOMPARE(c->newEyeTone(), int(EyeTone::Muted));
    }
};

QTEST_MAIN(TestChangePasswordController)
#include "tst_change_password_controller.moc"
