#pragma once

#include "sql/sql_helper.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points the local database at a fresh temporary folder ("LOCALAPPDATA") for as long as it
// lives; the process-wide connection is closed on the way in and on the way out.
class ScopedDatabaseHome {
public:
    ScopedDatabaseHome()
        : m_hadValue(qEnvironmentVariableIsSet("LOCALAPPDATA"))
        , m_oldValue(qgetenv("LOCALAPPDATA")) {
        sqlHelper().resetForTesting();
        qputenv("LOCALAPPDATA", QFile::encodeName(m_dir.path()));
    }
    ~ScopedDatabaseHome() {
        sqlHelper().resetForTesting();
        if (m_hadValue)
            qputenv("LOCALAPPDATA", m_oldValue);
        else
            qunsetenv("LOCALAPPDATA");
    }
    ScopedDatabaseHome(const ScopedDatabaseHome &) = delete;
    ScopedDatabaseHome &operator=(const ScopedDatabaseHome &) = delete;

    [[nodiscard]] bool isValid() const { return m_dir.isValid(); }
    [[nodiscard]] QString path() const { return m_dir.path(); }
    // Where the database file of this folder lives, with the platform's separators.
    [[nodiscard]] QString databaseFile() const {
        return QDir::toNativeSeparators(m_dir.path() + QStringLiteral("/Velanto Toravi/toravi.db"));
    }

private:
    QTemporaryDir m_dir;
    bool m_hadValue;
    QByteArray m_oldValue;
};
