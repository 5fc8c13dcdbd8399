/*
 * Holds the application's single frame object, shared by C++ and QML, which starts navigation and
 * handles the error screen's buttons. start stores the error text, navigator and registry, wires
 * settings, snack bar, routes and dependencies, and then opens the first route. continueAfterError
 * does nothing until start has set the navigator and registry.
 */
#include "app/app_frame.h"

#include "config/app_info.h"
#include "config/settings.h"
#include "presentation/idle_sign_out/idle_sign_out_controller.h"
#include "session/session.h"
#include "session/shared_computer.h"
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
    // Created on the first call as a child of the application object, so it is deleted with it;
    // every later call returns the same pointer.
    static AppFrame *f = new AppFrame(QCoreApplication::instance());
    return f;
}

AppFrame *AppFrame::create(QQmlEngine *, QJSEngine *) {
    auto *f = instance();
    // C++ ownership stops the QML engine from deleting the shared object when its JavaScript
    // wrapper is collected.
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
    // Set before clearAndOpen, so the first screen shown already uses the error handler in place
    // of home.
    if (hasError())
        navigator->overrideScreen(Routes::home, QStringLiteral("app/ErrorHandler.qml"));
    AppBindings::dependencies(*registry);
    // The isRegistered check stops a second start from adding a second controller and event
    // filter. Minutes become milliseconds, so 15 minutes gives 900000.
    if (SharedComputer::isOn() && !registry->isRegistered<IdleSignOutController>()) {
        // Input anywhere in the application counts as the student's presence.
        auto *idle = new IdleSignOutController(Settings::instance()->idleSignOutMinutes() * 60000,
                                               navigator);
        registry->putPermanent(idle);
        QCoreApplication::instance()->installEventFilter(idle);
    }
    // Runs last, after routes, overlays and dependencies are in place.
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
    m_registry->session()->restartFromSplash();
}

void AppFrame::exitApp() {
    QCoreApplication::exit(0);
}
