// Requests that expire together against the reference service, which rotates refresh tokens:
// one refresh serves them all and the member stays signed in.
#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "api/auth/auth_data.h"
#include "api/hak_akses/hak_akses_data.h"
#include "api/perpustakaan/perpustakaan_data.h"
#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "service_fixture.h"
#include "shell/api_shell.h"
#include "temp_preferences.h"

#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

class TestTokenRefreshE2e : public QObject {
    Q_OBJECT

    svctest::Service service;
    TempPreferences prefs;

    static QString stored(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readPref<QString>(key)).value_or(QString());
    }

    [[nodiscard]] int refreshesLogged() const {
        return int(service.log().count(u"POST /auth/refresh"_s));
    }

private slots:
    void initTestCase() {
        // Long enough for the refreshed token to outlive the six repeated requests on a machine
        // busy with other tests (at 2 s it sometimes did not), short enough to wait for.
        QVERIFY2(service.start({u"--access-ttl"_s, u"5"_s}), qPrintable(service.error()));
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:%1"_s.arg(service.port());
        Settings::instance()->setValues(values);
        ApiShell::connectSettings(Settings::instance());
    }

    void sixExpiringTogetherShareOneRefresh() {
        const auto lib = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        QVERIFY2(lib.data, qPrintable(lib.message()));
        const auto login = QCoro::waitFor(
            api::auth::login(*lib.data->id, api::auth::hashString(u"Baca#2024"_s), u"siswa"_s));
        QVERIFY2(login.data, qPrintable(login.message()));
        const QString access = *login.data->token->accessToken;
        const QString refresh = *login.data->token->refreshToken;
        QVERIFY(QCoro::waitFor(SharedPreferencesManager::writePrefs(
                                   {{u"access"_s, access}, {u"refresh"_s, refresh}}))
                    .ok);

        // Wait until the service itself calls the stored token expired.
        QTRY_VERIFY_WITH_TIMEOUT(service.get("/auth/profile", access.toStdString()).message() ==
                                     "Akses token expired",
                                 15000);
        const int refreshesBefore = refreshesLogged();

        QSignalSpy ended(APIClient::instance()->interceptor(), &APIInterceptor::signInEnded);
        std::vector<QCoro::Task<APIResponse<api::auth::AuthValidate>>> validations;
        std::vector<QCoro::Task<APIResponse<api::hak_akses::ModelLastAccess>>> lastAccess;
        for (int i = 0; i < 3; ++i) {
            validations.push_back(api::auth::authValidate());
            lastAccess.push_back(api::hak_akses::getLastAccess());
        }
        for (auto &task : validations) {
            const auto r = QCoro::waitFor(std::move(task));
            QVERIFY2(r.data, qPrintable(r.message()));
        }
        for (auto &task : lastAccess) {
            const auto r = QCoro::waitFor(std::move(task));
            QVERIFY2(r.data, qPrintable(r.message()));
        }

        QCOMPARE(ended.count(), 0);
        QTRY_COMPARE(refreshesLogged() - refreshesBefore, 1);
        QVERIFY(stored(u"access"_s) != access);
        QVERIFY(stored(u"refresh"_s) != refresh);
        // The stored pair is the live one: the service takes it.
        const auto again = service.get("/auth/profile", stored(u"access"_s).toStdString());
        QCOMPARE(again.status, 200);
    }
};

QTEST_GUILESS_MAIN(TestTokenRefreshE2e)
#include "tst_token_refresh_e2e.moc"
