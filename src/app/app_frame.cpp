#include "app/app_frame.h"

#include "config/app_info.h"
#include "config/settings.h"
#include "presentation/splash/splash_controller.h"
#include "shared/snackbar.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "shell/routes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>

AppFrame *AppFrame::instance() {
    static AppFrame *f = new AppFrame(QCoreApplication::instance());
    return f;
}

AppFrame *AppFrame::create(QQmlEngine *, QJSEngine *) {
    auto *f = instance();
    QQmlEngine::setObjectOwnership(f, QQmlEngine::CppOwnership);
    return f;
}

QString AppFrame::title() const {
    return QString::fromLatin1(AppInfo::title);
}

void AppFrame::start(const QString &errorText, Navigator *navigator, Registry *registry,
                     const QString &initialRoute) {
    m_errorText = errorText;
    m_navigator = navigator;
    m_registry = registry;
    ApiShell::connectSettings(Settings::instance());
    navigator->setSnackbar(Snackbar::instance());
    navigator->setRoutes(AppRoutes::pages());
    navigator->setOverlays(AppRoutes::overlays());
    if (hasError())
        navigator->overrideScreen(Routes::home, QStringLiteral("app/ErrorHandler.qml"));
    AppBindings::dependencies(*registry);
    navigator->clearAndOpen(initialRoute);
}

void AppFrame::copyError() {
    // The button is named for copying, so it copies; the snack bar tells where the text went.
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_errorText);
    Snackbar::instance()->show(QColor(0xBB, 0xDE, 0xFB),
                               QStringLiteral("Error message ready to be reported"),
                               QStringLiteral("Info"));
}

void AppFrame::continueAfterError() {
    if (!m_navigator || !m_registry)
        return;
    m_navigator->clearAndOpen(Routes::splash);
    // Re-entering "/splash" keeps its permanent controller, so the check is started explicitly.
    const QString splashType = QString::fromLatin1(SplashController::staticMetaObject.className());
    if (m_registry->isRegistered(splashType))
        if (Controller *splash = m_registry->find(splashType))
            splash->onInit();
}

void AppFrame::exitApp() {
    QCoreApplication::exit(0);
}
