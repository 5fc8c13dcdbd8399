/*
 * Carries the two actions of the update screen in one process-wide QML singleton. updateNow opens
 * the configured update link; updateLater reads the stored sign-in flag and replaces the
 * navigator's stack with home or library sign-in.
 */
#include "presentation/update/update_notice.h"

#include "config/settings.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "shared/launch_url.h"
#include "shell/controller.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

UpdateNotice *UpdateNotice::instance() {
    // Made on first use and parented to the application object.
    static UpdateNotice *u = new UpdateNotice(QCoreApplication::instance());
    return u;
}

UpdateNotice *UpdateNotice::create(QQmlEngine *, QJSEngine *) {
    auto *u = instance();
    // C++ ownership keeps the QML engine from deleting the instance that C++ callers share.
    QQmlEngine::setObjectOwnership(u, QQmlEngine::CppOwnership);
    return u;
}

bool UpdateNotice::updateNow() {
    return Links::launchUrl(Settings::instance()->updateUrl());
}

QCoro::Task<QString> UpdateNotice::routeAfterLater() {
    const std::optional<bool> signedIn =
        co_await SharedPreferencesManager::readPref<bool>(PrefKey::isLogin);
    // A flag that was never stored counts as signed out.
    co_return signedIn.value_or(false) ? Routes::home : Routes::authLibrary;
}

QCoro::Task<> UpdateNotice::updateLaterAsync(Navigator *navigator) {
    // The navigator may be destroyed while the preference is read, so it is only used if still
    // alive.
    QPointer<Navigator> nav(navigator ? navigator : Navigator::instance());
    const QString route = co_await routeAfterLater();
    if (nav)
        nav->clearAndOpen(route);
}

void UpdateNotice::updateLater() {
    Controller::start(updateLaterAsync());
}
