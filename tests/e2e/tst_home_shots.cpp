// LOCAL ONLY (not committed): renders the home screens to PNG for visual review.
#include "app_harness.h"
#include "presentation/index/index_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// This checks no behaviour of its own. It signs in through the screens and saves PNG captures of
// several screens at three window sizes.
class TestHomeShots : public QObject {
    Q_OBJECT
    AppHarness app;

    // A fixed three seconds of 100 ms waits that keep processing events, so images can load before
    // a capture.
    void settle() {
        // Let images load.
        for (int i = 0; i < 30; ++i) {
            QTest::qWait(100);
        }
    }
    void shot(const QString &name) {
        settle();
        // Writes to the SHOT_DIR folder, or /tmp/shots when that is unset; mkpath creates the
        // folder as needed.
        const QString dir = qEnvironmentVariable("SHOT_DIR", u"/tmp/shots"_s);
        QDir().mkpath(dir);
        const QImage img = app.window()->grabWindow();
        // A failed save fails the test.
        QVERIFY(img.save(dir + u"/"_s + name + u".png"_s));
    }
    void resize(int w, int h) {
        app.window()->resize(w, h);
        // A 300 ms wait lets the layout follow the new size.
        QTest::qWait(300);
    }

private slots:
    void shots() {
        QVERIFY2(app.start(true, 1280, 800), qPrintable(app.error()));
        auto *nav = Navigator::instance();
        QTRY_COMPARE(nav->currentName(), u"/auth-library"_s);
        QTRY_VERIFY(app.isShown(u"kodeField"_s));
        QVERIFY(app.type(u"kodeField"_s, u"TORAVI01"_s));
        app.pressKey(Qt::Key_Return);
        QTRY_COMPARE(nav->currentName(), u"/auth-user"_s);
        QTRY_VERIFY(app.isShown(u"usernameField"_s));
        QVERIFY(app.type(u"usernameField"_s, u"siswa"_s));
        QVERIFY(app.type(u"passwordField"_s, u"Baca#2024"_s));
        QVERIFY(app.click(u"masukButton"_s));
        QTRY_COMPARE(nav->names(), QStringList{u"/"_s});
        QTRY_VERIFY_WITH_TIMEOUT(app.isShown(u"bookCard0"_s), 15000);

        // The file names carry the width, so each screen gets one file per size.
        const QList<QSize> sizes{{400, 800}, {800, 900}, {1280, 800}};
        for (const QSize &s : sizes) {
            const QString w = QString::number(s.width());
            resize(s.width(), s.height());
            shot(u"home-"_s + w);
            // Scrolled down.
            if (auto *scroller = app.find(u"indexScroller"_s)) {
                auto *flick = scroller->property("flickable").value<QQuickItem *>();
                flick->setProperty("contentY", 600);
                shot(u"home-scrolled-"_s + w);
                flick->setProperty("contentY", 0);
            }
            QVERIFY(app.click(u"librarySwitchButton"_s));
            shot(u"switch-menu-"_s + w);
            // libraryChoice1 opens the switch question; back closes it without switching.
            QVERIFY(app.click(u"libraryChoice1"_s));
            shot(u"switch-dialog-"_s + w);
            nav->back();
            QTest::qWait(300);
            // The category screen is captured only when its entry is shown.
            if (app.isShown(u"categoryCellAll"_s)) {
                QVERIFY(app.click(u"categoryCellAll"_s));
                shot(u"categories-"_s + w);
                nav->back();
            }
            QVERIFY(app.click(u"bannerPage0"_s));
            shot(u"banner-"_s + w);
            nav->back();
            QVERIFY(app.click(u"bannerSeeAll"_s));
            QTRY_COMPARE(nav->currentName(), u"/highlight"_s);
            shot(u"highlight-"_s + w);
            nav->back();
            // Ctrl+4 reaches the account tab; the Ctrl+1 at the end returns to the first tab, so
            // the next size starts from home.
            QTest::keyClick(app.window(), Qt::Key_4, Qt::ControlModifier);
            shot(u"profile-"_s + w);
            QVERIFY(app.click(u"keluarButton"_s));
            shot(u"logout-"_s + w);
            nav->back();
            QTest::keyClick(app.window(), Qt::Key_1, Qt::ControlModifier);
        }
    }
};

QTEST_MAIN(TestHomeShots)
#include "tst_home_shots.moc"
