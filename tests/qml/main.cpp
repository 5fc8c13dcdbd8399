#include "api/api_path.h"
#include "app/app_setup.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/auth_library_controller.h"
#include "presentation/change_password/change_password_controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "temp_preferences.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

namespace {

// A navigator of the controller's own, so that what a screen opens stays in the test.
Navigator *ownNavigator() {
    auto *registry = new Registry;
    return new Navigator(registry, registry);
}

FormStatus statusOf(int state, bool isError, const QString &error) {
    return {ButtonState::Value(state), isError, error};
}

} // namespace

// The library sign-in controller behind the screen under test: the real one, with a way to put
// its form into a given state, and a record of what the screen asked of it. Every operation goes
// on to the real one.
class AuthLibraryControllerUnderTest : public AuthLibraryController {
    Q_OBJECT
    Q_PROPERTY(int submits READ submits NOTIFY asked)
    Q_PROPERTY(int registerInfos READ registerInfos NOTIFY asked)
    Q_PROPERTY(QStringList edits READ edits NOTIFY asked)
    Q_PROPERTY(QStringList routes READ routes NOTIFY asked)

public:
    explicit AuthLibraryControllerUnderTest(QObject *parent = nullptr)
        : AuthLibraryController(ownNavigator(), parent) {}
    ~AuthLibraryControllerUnderTest() override { delete navigator()->parent(); }

    Q_INVOKABLE void force(int state, bool isError = false, const QString &error = {}) {
        setStatus(statusOf(state, isError, error));
    }
    // The code a member signed in with earlier, read as the route's first lookup reads it.
    Q_INVOKABLE void storeKodeAndLoad(const QString &kode) {
        QCoro::waitFor(SharedPreferencesManager::writePref(PrefKey::kodePerpustakaan, kode));
        QCoro::waitFor(loadStoredKode());
    }

    Q_INVOKABLE void onKodeChanged(const QString &text) {
        m_edits << text;
        emit asked();
        AuthLibraryController::onKodeChanged(text);
    }
    Q_INVOKABLE void onSubmit() {
        ++m_submits;
        emit asked();
        AuthLibraryController::onSubmit();
    }
    Q_INVOKABLE void showRegisterInfo() {
        ++m_registerInfos;
        AuthLibraryController::showRegisterInfo();
        emit asked();
    }

    [[nodiscard]] int submits() const { return m_submits; }
    [[nodiscard]] int registerInfos() const { return m_registerInfos; }
    [[nodiscard]] QStringList edits() const { return m_edits; }
    [[nodiscard]] QStringList routes() const { return navigator()->names(); }

signals:
    void asked();

private:
    int m_submits = 0;
    int m_registerInfos = 0;
    QStringList m_edits;
};

// The change of password behind its screen, with a way to put the form into a given state.
class ChangePasswordControllerUnderTest : public ChangePasswordController {
    Q_OBJECT

public:
    explicit ChangePasswordControllerUnderTest(QObject *parent = nullptr)
        : ChangePasswordController(ownNavigator(), parent) {}
    ~ChangePasswordControllerUnderTest() override { delete navigator()->parent(); }

    Q_INVOKABLE void force(int state, bool isError = false, const QString &error = {}) {
        setStatus(statusOf(state, isError, error));
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        AppSetup::initApplication();
        m_prefs = std::make_unique<TempPreferences>();
        // Nothing answers in these tests: without an API root every request ends at once as a
        // connection error.
        APIPath::setBaseUrl({});
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        AppSetup::prepareEngine(*engine);
        qmlRegisterType<AuthLibraryControllerUnderTest>("ToraviTest", 1, 0,
                                                        "AuthLibraryControllerUnderTest");
        qmlRegisterType<ChangePasswordControllerUnderTest>("ToraviTest", 1, 0,
                                                           "ChangePasswordControllerUnderTest");
    }

private:
    std::unique_ptr<TempPreferences> m_prefs;
};

QUICK_TEST_MAIN_WITH_SETUP(toravi_qml, Setup)

#include "main.moc"
