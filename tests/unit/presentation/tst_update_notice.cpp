// The update screen's actions: "Perbarui Nanti" goes home only for a signed-in member, "Perbarui
// Sekarang" hands the update link of the settings to the browser.
#include "presentation/update/update_notice.h"
#include "shared/launch_url.h"
#include "sign_in_fixture.h"

using namespace signin_test;

class TestUpdateNotice : public QObject {
    Q_OBJECT

    TempPreferences prefs;

private slots:
    // Puts the default opener back, since nowOpensTheUpdateLink's opener captures a list local to
    // that test.
    void cleanup() { Links::setOpener({}); }

    void laterLeadsBySignInState_data() {
        QTest::addColumn<QVariant>("isLogin");
        QTest::addColumn<QString>("route");
        QTest::newRow("never written") << QVariant() << u"/auth-library"_s;
        QTest::newRow("signed out") << QVariant(false) << u"/auth-library"_s;
        QTest::newRow("signed in") << QVariant(true) << u"/"_s;
        // Only a stored boolean true counts as signed in. A missing value, false, or the text
        // "true" all lead to /auth-library.
        QTest::newRow("not a boolean") << QVariant(u"true"_s) << u"/auth-library"_s;
    }
    void laterLeadsBySignInState() {
        QFETCH(QVariant, isLogin);
        QFETCH(QString, route);
        QVERIFY(storePrefs({{u"isLogin"_s, prefFromVariant(isLogin)}}));

        Registry registry(nullptr);
        Navigator nav(&registry);
        nav.setRoutes(AppRoutes::pages());
        nav.clearAndOpen(u"/update"_s);
        // With two routes on the stack, the check shows that the later action replaces the whole
        // stack with a single route.
        nav.push(u"/about-app"_s);
        QCoro::waitFor(UpdateNotice::updateLaterAsync(&nav));
        QCOMPARE(nav.names(), QStringList{route});
    }

    void nowOpensTheUpdateLink() {
        Settings::Values values;
        values.updateUrl = u"https://unduh.example.org/toravi?versi=1.2.8"_s;
        Settings::instance()->setValues(values);
        QList<QUrl> opened;
        Links::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        // With the opener reporting success, updateNow returns true and hands over the settings'
        // updateUrl exactly once.
        QVERIFY(UpdateNotice::instance()->updateNow());
        QCOMPARE(opened, QList<QUrl>{QUrl(values.updateUrl)});
    }
};

QTEST_MAIN(TestUpdateNotice)
#include "tst_update_notice.moc"
