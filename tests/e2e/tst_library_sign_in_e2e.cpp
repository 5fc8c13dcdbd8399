// The application's own window against the reference service: a new device starts at the splash,
// is sent to library sign-in in the default colours, and finds its library by the code typed
// into the real form; an unknown code is answered under the field, "Daftar Akun" opens the sheet.
#include "app_harness.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/auth_library_controller.h"
#include "presentation/splash/splash_controller.h"
#include "session/session.h"
#include "shared/record_argument.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"
#include "theme/app_theme.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestLibrarySignInE2E : public QObject {
    Q_OBJECT

    AppHarness app;

    QQuickItem *item(const QString &name) const { return app.find(name); }
    void typeCode(const QString &code) {
        QVERIFY(app.type(u"kodeField"_s, code));
        app.pressKey(Qt::Key_Return);
    }

private slots:
    void initTestCase() { QVERIFY2(app.start(true, 400, 800), qPrintable(app.error())); }
    void cleanupTestCase() { app.stop(); }

    void newDeviceGoesFromSplashToLibrarySignIn() {
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        QTRY_VERIFY(item(u"authLibraryPage"_s));
        QCOMPARE(AppTheme::instance()->primary().rgba(), 0xFF3DA3DCu);
        auto *splash = Registry::instance()->find<SplashController>();
        QVERIFY(splash);
        QVERIFY(!Registry::instance()->session()->validation());
        // Nothing stored, so "Lanjut" waits for a code.
        auto *lanjut = item(u"lanjutButton"_s);
        QVERIFY(lanjut);
        QVERIFY(!lanjut->isEnabled());
    }

    void unknownCodeIsAnsweredUnderTheField() {
        typeCode(u"TIDAKADA99"_s);
        QQuickItem *error = nullptr;
        QTRY_VERIFY((error = item(u"textFieldError"_s)));
        QCOMPARE(error->property("text").toString(),
                 u"Perpustakaan dengan kode tersebut tidak ditemukan"_s);
        QVERIFY(!item(u"lanjutButton"_s)->isEnabled());
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});

        // Editing hides the error and enables "Lanjut" again.
        app.pressKey(Qt::Key_Backspace);
        QTRY_VERIFY(!item(u"textFieldError"_s));
        QTRY_VERIFY(item(u"lanjutButton"_s)->isEnabled());
    }

    // A code of dots cannot travel as a path of its own; it is answered like any other code
    // the service does not know.
    void dotsAreAnsweredLikeAnUnknownCode() {
        typeCode(u".."_s);
        QTRY_COMPARE(item(u"textFieldError"_s) ? item(u"textFieldError"_s)->property("text")
                                               : QVariant(),
                     QVariant(u"Perpustakaan dengan kode tersebut tidak ditemukan"_s));
        QCOMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        app.pressKey(Qt::Key_Backspace);
        QTRY_VERIFY(!item(u"textFieldError"_s));
    }

    void daftarAkunOpensTheSheetAndEscapeClosesIt() {
        QVERIFY(app.click(u"daftarAkunButton"_s));
        QTRY_VERIFY(item(u"hubungiKamiButton"_s));
        QVERIFY(item(u"batalButton"_s));
        QCOMPARE(Navigator::instance()->currentName(), Routes::registerInfoSheet);
        app.pressKey(Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        QTRY_VERIFY(!item(u"hubungiKamiButton"_s));
    }

    void libraryFoundByCodeOpensMemberSignInInItsColours() {
        typeCode(u"HARAPAN02"_s);
        QTRY_COMPARE(Navigator::instance()->names(),
                     (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), 0xFF00AB14u);
        const auto library = RecordArgument::fromArgument<api::perpustakaan::Perpustakaan>(
            Navigator::instance()->currentArgument());
        QVERIFY(library);
        QCOMPARE(library->kode, u"HARAPAN02"_s);
        QCOMPARE(library->warnaDasar, u"Vovad"_s);
        QVERIFY(library->id && !library->id->isEmpty());

        // Back on library sign-in, the code and the library found are still there.
        Navigator::instance()->back();
        auto *controller = Registry::instance()->find<AuthLibraryController>();
        QVERIFY(controller);
        QCOMPARE(controller->kode(), u"HARAPAN02"_s);
        QVERIFY(controller->hasPerpustakaan());
        QVERIFY(
            !QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"kodePerpustakaan"_s)));
    }
};

QTEST_MAIN(TestLibrarySignInE2E)
#include "tst_library_sign_in_e2e.moc"
