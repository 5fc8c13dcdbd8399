// A member's first start, as a person would go through it: the real window against the reference
// service, driven only through the screens.
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestJourney : public QObject {
    Q_OBJECT

private slots:
    void firstStartToHome() {
        AppHarness app;
        QVERIFY2(app.start(), qPrintable(app.error()));
        auto *nav = Navigator::instance();

        // A new device has no sign-in: library sign-in, in the default colours.
        QTRY_COMPARE(nav->currentName(), u"/auth-library"_s);
        QCOMPARE(AppTheme::instance()->primary(), QColor(0x3D, 0xA3, 0xDC));

        QTRY_VERIFY(app.isShown(u"kodeField"_s));
        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(nav->currentName(), u"/auth-user"_s);
        QTRY_COMPARE(AppTheme::instance()->primary(), QColor(0x15, 0x86, 0x94)); // "Zodedo"

        QTRY_VERIFY(app.isShown(u"usernameField"_s));
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});

        const auto read = [](const char *key) {
            return QCoro::waitFor(
                SharedPreferencesManager::readPref<QString>(QString::fromLatin1(key)));
        };
        QCOMPARE(read("kodePerpustakaan"), std::optional(u"TORAVI01"_s));
        QCOMPARE(read("color"), std::optional(u"Zodedo"_s));
        QCOMPARE(read("username"), std::optional(u"siswa"_s));
        QVERIFY(read("access").value_or(QString()).size() > 10);
        QCOMPARE(QCoro::waitFor(SharedPreferencesManager::readPref<bool>(u"isLogin"_s)),
                 std::optional(true));

        // The tokens are on disk only in sealed form.
        QFile raw(app.prefsPath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        QVERIFY(!text.contains(read("access")->toUtf8()));
        QVERIFY(!text.contains(read("refresh")->toUtf8()));
    }

    void noConnectionOffersOfflineReading() {
        AppHarness app;
        QVERIFY2(app.start(false), qPrintable(app.error()));
        auto *nav = Navigator::instance();
        QTRY_VERIFY(app.isShown(u"modeOfflineButton"_s));
        QVERIFY(nav->isDialogOpen());
        app.pressKey(Qt::Key_Escape); // the dialog cannot be dismissed
        QVERIFY(app.isShown(u"modeOfflineButton"_s));
        QVERIFY(app.click(u"muatUlangButton"_s)); // still nothing answers: the dialog comes back
        QTRY_VERIFY(app.isShown(u"modeOfflineButton"_s));
        QVERIFY(app.click(u"modeOfflineButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/offline"_s});
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"
