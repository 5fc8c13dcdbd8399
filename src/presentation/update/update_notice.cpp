#include "update_notice.h"

#include "launch_url.h"
#include "navigator.h"
#include "settings.h"
#include "shared_preferences_manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

UpdateNotice *UpdateNotice::instance() {
    static UpdateNotice *u = new UpdateNotice(QCoreApplication::instance());
    return u;
}

UpdateNotice *UpdateNotice::create(QQmlEngine *, QJSEngine *) {
    auto *u = instance();
    QQmlEngine::setObjectOwnership(u, QQmlEngine::CppOwnership);
    return u;
}

bool UpdateNotice::updateNow() {
    return Links::launchUrl(Settings::instance()->updateUrl());
}

QCoro::Task<QString> UpdateNotice::routeAfterLater() {
    const std::optional<bool> signedIn =
        co_await SharedPreferencesManager::readPref<bool>(u"isLogin"_s);
    co_return signedIn.value_or(false) ? u"/"_s : u"/auth-library"_s;
}

QCoro::Task<> UpdateNotice::updateLaterAsync(Navigator *navigator) {
    QPointer<Navigator> nav(navigator ? navigator : Navigator::instance());
    const QString route = co_await routeAfterLater();
    if (nav)
        nav->clearAndOpen(route);
}

void UpdateNotice::updateLater() {
    [](Navigator *nav) -> QCoro::Task<> { co_await updateLaterAsync(nav); }(nullptr);
}
