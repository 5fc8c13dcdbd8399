#pragma once

// What the sign-in controller tests share: a loopback server as the API root, preferences in a
// folder of their own, and a navigator over the application's route table.

#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "script_server.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "theme/app_theme.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace signin_test {

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;

inline Reply message(int status, const char *text) {
    return Reply::json(status, {{"message", text}});
}

// An API root where nothing listens: every request fails without an answer. (A dropped
// connection would not do: the network layer sends the request once more on its own.)
inline QString unreachableUrl() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return u"http://127.0.0.1:9"_s;
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:%1"_s.arg(port);
}

inline void usePrefsIn(const QTemporaryDir &dir) {
    SharedPreferencesManager::Location where;
    where.filePath = dir.filePath(u"preferences.json"_s);
    where.secrets = SharedPreferencesManager::defaultLocation().secrets;
    where.secrets.useKeyring = false;
    where.secrets.keyFilePath = dir.filePath(u"key"_s);
    SharedPreferencesManager::setLocation(where);
}

inline bool storePrefs(PrefEntries entries) {
    return QCoro::waitFor(SharedPreferencesManager::writePrefs(std::move(entries))).ok;
}

// The text under `key`, or no value (the key is removed) when `value` is null.
inline PrefValue textOrNothing(const QString &value) {
    return value.isNull() ? PrefValue() : PrefValue(value);
}

inline void resetTheme() {
    QCoro::waitFor(AppTheme::instance()->changePerpusThemeAsync({}));
}

inline void pointApiAt(const QString &url) {
    Settings::Values values = Settings::instance()->values();
    values.apiUrl = url;
    Settings::instance()->setValues(values);
    ApiShell::connectSettings(Settings::instance());
}

} // namespace signin_test
