#pragma once

#include "prefs/shared_preferences_manager.h"

#include <QDir>
#include <QFile>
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

// While it lives, the store's file cannot be replaced (a folder stands in its place), as on a
// full or failing disk; the memory copy is left as it was. Afterwards the file is back as the
// disk held it, and the store starts again from it, as after a restart.
class StoreThatCannotBeSaved {
public:
    StoreThatCannotBeSaved()
        : m_path(SharedPreferencesManager::location().filePath) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            m_kept = file.readAll();
        file.close();
        m_blocked = QFile::remove(m_path) && QDir().mkdir(m_path);
    }
    ~StoreThatCannotBeSaved() {
        QDir().rmdir(m_path);
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(m_kept);
        file.close();
        SharedPreferencesManager::setLocation(SharedPreferencesManager::location());
    }
    StoreThatCannotBeSaved(const StoreThatCannotBeSaved &) = delete;
    StoreThatCannotBeSaved &operator=(const StoreThatCannotBeSaved &) = delete;

    [[nodiscard]] bool isBlocked() const { return m_blocked; }

private:
    QString m_path;
    QByteArray m_kept;
    bool m_blocked = false;
};
