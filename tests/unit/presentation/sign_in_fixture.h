#pragma once

// What the sign-in controller tests share: a loopback server as the API root, preferences in a
// folder of their own, and a navigator over the application's route table.

#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "script_server.h"
#include "shared/snackbar.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "temp_preferences.h"
#include "theme/app_theme.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace signin_test {

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;

// Waits for the snack bar to show this title and message; on failure says what it showed.
inline void expectSnack(const QString &title, const QString &message) {
    QTRY_VERIFY2(
        Snackbar::instance()->isVisible() && Snackbar::instance()->title() == title &&
            Snackbar::instance()->message() == message,
        qPrintable(Snackbar::instance()->title() + u" / "_s + Snackbar::instance()->message()));
}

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

// The API at `apiUrl`, the application's routes and an empty preference store of its own.
class Env {
public:
    void pointAt(const QString &apiUrl) {
        pointApiAt(apiUrl);
        if (Navigator::instance()->routes().isEmpty())
            Navigator::instance()->setRoutes(AppRoutes::pages());
    }

    // An empty preference store, as on a new device.
    void freshPrefs() { m_prefs.reset(); }

    static PrefValue pref(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readValue(key));
    }
    static bool write(PrefEntries entries) { return storePrefs(std::move(entries)); }

    // Keys of the store file in the order they were first written.
    [[nodiscard]] QStringList storedKeys() const {
        QFile f(m_prefs.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        const auto j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
        QStringList keys;
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                keys << QString::fromStdString(it.key());
        return keys;
    }

private:
    TempPreferences m_prefs;
};

} // namespace signin_test
