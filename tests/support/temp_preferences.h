#pragma once

#include "prefs/shared_preferences_manager.h"

#include <QTemporaryDir>

#include <memory>

// An empty preference store in a temporary folder, as on a new device. The tokens' key lives in a
// key file there too, so no test touches the user's keyring.
class TempPreferences {
public:
    TempPreferences() { reset(); }

    // Starts again from an empty store.
    void reset() {
        m_dir = std::make_unique<QTemporaryDir>();
        SharedPreferencesManager::Location where;
        where.filePath = m_dir->filePath(QStringLiteral("preferences.json"));
        where.secrets = SharedPreferencesManager::defaultLocation().secrets;
        where.secrets.useKeyring = false;
        where.secrets.keyFilePath = m_dir->filePath(QStringLiteral("preferences.key"));
        SharedPreferencesManager::setLocation(where);
    }
    [[nodiscard]] QString filePath() const { return SharedPreferencesManager::location().filePath; }
    [[nodiscard]] QString folder() const { return m_dir->path(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
