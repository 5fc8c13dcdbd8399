#pragma once

// What the sign-in controller tests share: a loopback server as the API root, the preference
// store in a folder of the test's own, the application's routes.

#include "config/settings.h"
#include "prefs/shared_preferences_manager.h"
#include "shell/api_shell.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "temp_preferences.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

class AuthTestEnv {
public:
    void pointAt(const QString &apiUrl) {
        Settings::Values values;
        values.apiUrl = apiUrl;
        Settings::instance()->setValues(values);
        ApiShell::connectSettings(Settings::instance());
        if (Navigator::instance()->routes().isEmpty())
            Navigator::instance()->setRoutes(AppRoutes::pages());
    }

    // An empty preference store, as on a new device.
    void freshPrefs() { m_prefs.reset(); }

    static PrefValue pref(const QString &key) {
        return QCoro::waitFor(SharedPreferencesManager::readValue(key));
    }
    static bool write(PrefEntries entries) {
        return QCoro::waitFor(SharedPreferencesManager::writePrefs(std::move(entries))).ok;
    }

    // Keys of the store file in the order they were first written.
    [[nodiscard]] QStringList storedKeys() const {
        QFile f(SharedPreferencesManager::location().filePath);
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
