// The member sign-in screen itself against the reference service: typed into and pressed like a
// member would, found by the controls' object names.
#include "api_shell.h"
#include "app_routes.h"
#include "app_setup.h"
#include "navigator.h"
#include "perpustakaan_data.h"
#include "registry.h"
#include "service_fixture.h"
#include "settings.h"
#include "shared_preferences_manager.h"
#include "snackbar.h"

#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

using namespace Qt::StringLiterals;

class TestSignInScreens : public QObject {
    Q_OBJECT

    svctest::Service service;
    QTemporaryDir prefsDir;
    QVariantMap toravi01;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    static QQuickItem *find(QQuickItem *item, const QString &name) {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (auto *child : item->childItems())
            if (auto *hit = find(child, name))
                return hit;
        return nullptr;
    }
    QQuickItem *find(const QString &name) const { return find(window->contentItem(), name); }
    QQuickItem *input(const QString &field) const {
        QQuickItem *f = find(field);
        return f ? find(f, u"textFieldInput"_s) : nullptr;
    }
    void click(QQuickItem *item) {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Key by key, as keyClicks exists only for widgets.
    void keys(const QString &text) {
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
    }
    void type(const QString &field, const QString &text) {
        QQuickItem *in = input(field);
        QVERIFY2(in, qPrintable(field));
        click(in);
        QTRY_VERIFY(in->hasActiveFocus());
        keys(text);
        QCOMPARE(in->property("text").toString(), text);
    }
    void openSignIn() {
        auto *nav = Navigator::instance();
        nav->clearAndOpen(u"/auth-library"_s);
        nav->push(u"/auth-user"_s, toravi01);
        if (window)
            QTRY_VERIFY(find(u"usernameField"_s));
    }

private slots:
    void initTestCase() {
        QVERIFY2(service.start(), qPrintable(service.error()));
        Settings::Values values;
        values.apiUrl = u"http://127.0.0.1:%1"_s.arg(service.port());
        Settings::instance()->setValues(values);
        SharedPreferencesManager::Location where;
        where.filePath = prefsDir.filePath(u"preferences.json"_s);
        where.secrets = SharedPreferencesManager::defaultLocation().secrets;
        where.secrets.useKeyring = false;
        where.secrets.keyFilePath = prefsDir.filePath(u"key"_s);
        SharedPreferencesManager::setLocation(where);

        const auto lib = QCoro::waitFor(api::perpustakaan::getOnePerpustakaan(u"TORAVI01"_s));
        QVERIFY(lib.data);
        const std::string json = api::writeRecord(*lib.data).dump();
        toravi01 = QJsonDocument::fromJson(QByteArray::fromStdString(json)).toVariant().toMap();

        // The frame without the splash: the test opens the sign-in itself.
        AppSetup::initApplication();
        auto *nav = Navigator::instance();
        nav->setSnackbar(Snackbar::instance());
        nav->setRoutes(AppRoutes::pages());
        AppBindings::dependencies(*Registry::instance());
        ApiShell::connectNavigator();
        openSignIn();
        engine = std::make_unique<QQmlApplicationEngine>();
        AppSetup::prepareEngine(*engine);
        engine->load(AppSetup::mainQml());
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        window->resize(1280, 900);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanupTestCase() { engine.reset(); }

    void wrongPasswordShowsTheServiceMessage() {
        openSignIn();
        if (QTest::currentTestFailed())
            return;
        QQuickItem *name = find(u"libraryName"_s);
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), toravi01.value(u"nama"_s).toString());
        type(u"usernameField"_s, u"siswa"_s);
        type(u"passwordField"_s, u"Salah#2024"_s);
        QQuickItem *masuk = find(u"masukButton"_s);
        QVERIFY(masuk);
        QTRY_VERIFY(masuk->isEnabled());
        click(masuk);
        QQuickItem *error = nullptr;
        QTRY_VERIFY((error = find(find(u"passwordField"_s), u"textFieldError"_s)));
        QVERIFY(!error->property("text").toString().isEmpty());
        QVERIFY(error->property("text").toString() != u"Kesalahan koneksi"_s);
        QVERIFY(!masuk->isEnabled());
        QCOMPARE(Navigator::instance()->currentName(), u"/auth-user"_s);
        // Escape closes dialogs, never the sign-in page.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(Navigator::instance()->names(),
                 (QStringList{u"/auth-library"_s, u"/auth-user"_s}));
    }

    void memberSignsInWithEnterOnThePassword() {
        openSignIn();
        if (QTest::currentTestFailed())
            return;
        type(u"usernameField"_s, u"siswa"_s);
        QTest::keyClick(window, Qt::Key_Return); // on to the password
        QTRY_VERIFY(input(u"passwordField"_s)->hasActiveFocus());
        keys(u"Baca#2024"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->names(), QStringList{u"/"_s}, 10000);
        const auto stored = QCoro::waitFor(SharedPreferencesManager::readPref<QString>(u"color"_s));
        QCOMPARE(stored.value_or(QString()), u"Zodedo"_s);
    }
};

QTEST_MAIN(TestSignInScreens)
#include "tst_signin_screens.moc"
