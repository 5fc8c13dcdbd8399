// The application's own window against the reference service: a new device starts at the splash,
// is sent to library sign-in in the default colours, and finds its library by the code typed
// into the real form; an unknown code is answered under the field, "Daftar Akun" opens the sheet.
#include "app_frame.h"
#include "app_setup.h"
#include "app_theme.h"
#include "auth_library_controller.h"
#include "library_route_argument.h"
#include "navigator.h"
#include "registry.h"
#include "service_fixture.h"
#include "settings.h"
#include "shared_preferences_manager.h"
#include "splash_controller.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;

class TestLibrarySignInE2E : public QObject {
    Q_OBJECT

    svctest::Service service;
    QTemporaryDir prefsDir;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    static QQuickItem *findItem(QQuickItem *item, const QString &name) {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (auto *child : item->childItems())
            if (auto *found = findItem(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }

    void click(QQuickItem *target) {
        QVERIFY(target);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Types into the code field as a member would: focus, clear, type, Enter.
    void typeCode(const QString &code) {
        QQuickItem *field = item(u"kodeField"_s);
        QVERIFY(field);
        QQuickItem *input = findItem(field, u"textFieldInput"_s);
        QVERIFY(input);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const QChar c : code)
            QTest::keyClick(window, c.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        QVERIFY2(service.start(), qPrintable(service.error()));
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:%1"_s.arg(service.port());
        Settings::instance()->setValues(values);
        // A new device: nothing stored yet.
        SharedPreferencesManager::Location where;
        where.filePath = prefsDir.filePath(u"preferences.json"_s);
        where.secrets = SharedPreferencesManager::defaultLocation().secrets;
        where.secrets.useKeyring = false;
        where.secrets.keyFilePath = prefsDir.filePath(u"key"_s);
        SharedPreferencesManager::setLocation(where);

        AppSetup::initApplication();
        AppFrame::instance()->start({}, Navigator::instance(), Registry::instance());
        engine = std::make_unique<QQmlApplicationEngine>();
        AppSetup::prepareEngine(*engine);
        engine->load(AppSetup::mainQml());
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        window->resize(400, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase() {
        engine.reset();
        Registry::instance()->reset();
    }

    void newDeviceGoesFromSplashToLibrarySignIn() {
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        QTRY_VERIFY(item(u"authLibraryPage"_s));
        QCOMPARE(AppTheme::instance()->primary().rgba(), 0xFF3DA3DCu);
        auto *splash = Registry::instance()->find<SplashController>();
        QVERIFY(splash);
        QVERIFY(!splash->validation());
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
        QTest::keyClick(window, Qt::Key_Backspace);
        QTRY_VERIFY(!item(u"textFieldError"_s));
        QTRY_VERIFY(item(u"lanjutButton"_s)->isEnabled());
    }

    void daftarAkunOpensTheSheetAndEscapeClosesIt() {
        click(item(u"daftarAkunButton"_s));
        QTRY_VERIFY(item(u"hubungiKamiButton"_s));
        QVERIFY(item(u"batalButton"_s));
        QCOMPARE(Navigator::instance()->currentName(), AuthLibraryController::kRegisterInfoSheet);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->names(), QStringList{u"/auth-library"_s});
        QTRY_VERIFY(!item(u"hubungiKamiButton"_s));
    }

    void libraryFoundByCodeOpensMemberSignInInItsColours() {
        typeCode(u"HARAPAN02"_s);
        QTRY_COMPARE(Navigator::instance()->names(),
                     (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
        QTRY_COMPARE(AppTheme::instance()->primary().rgba(), 0xFF00AB14u);
        const auto library =
            LibraryRouteArgument::fromArgument(Navigator::instance()->currentArgument());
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
