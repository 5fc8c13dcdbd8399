#pragma once

#include "sql/db_result.h"
#include "sql/sql_constants.h"
#include "sql/sqlite_db.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// One request to SQLHelper. `where` is SQL written in the code, never built from data: every
// value goes in `whereArgs`, bound in order to its "?" placeholders.
struct SQLParam {
    QString table = {};
    std::optional<QVariantMap> values = {};
    std::optional<QString> where = {};
    std::optional<QVariantList> whereArgs = {};
};

// Which rule finds the folder of the database file (see _getDatabasePath).
enum class DbPlatform { Windows, Other };

// The one entry to the local database file "toravi.db". The connection is opened on first use
// and kept in one process-wide slot; an open that fails leaves the slot empty, so the next
// operation tries again.
//
// Every operation is synchronous and runs on the UI thread: each is a single small statement on
// a local file in WAL mode (readers never wait), so a result is there sooner than a coroutine
// would be resumed, and callers (coroutines or not) just call it. Failures come back as values.
class SQLHelper {
public:
    // What takes the file from the version before `version` to `version`.
    struct UpgradeStep {
        int version;
        DbResult<void> (*apply)(sqlite::Database &database);
    };
    // Every step, in order, from version 2 on.
    [[nodiscard]] static const QList<UpgradeStep> &upgradeSteps();
    // The version a file is brought to (SQLite's user_version): the last step's.
    [[nodiscard]] static int schemaVersion() { return upgradeSteps().last().version; }
    // How long a statement waits for another process (a second window of the app) to release
    // the write lock before it fails. Every operation runs on the UI thread, so this is how long
    // the window may freeze: short, and the failure is reported like any other.
    static constexpr int kBusyTimeoutMs = 250;

    static SQLHelper &instance();

    const SQLConstants constants;

    // The open connection, opened (and on a new file, given its tables) when needed.
    DbResult<sqlite::Database *> db();
    // Full path of the database file; creates its folder when missing.
    DbResult<QString> _getDatabasePath();
    // The tables of version 1, the first the app wrote.
    DbResult<void> createTables(sqlite::Database &database);

    // All columns of the rows of `table` that match `where`; no order, no limit.
    DbResult<QList<QVariantMap>> read(const SQLParam &param);
    // Adds a row from `values`; the id of the new row. Never replaces a row.
    DbResult<qint64> insert(const SQLParam &param);
    // Sets `values` in the rows that match `where`; how many rows changed.
    DbResult<int> update(const SQLParam &param);
    // Deletes the rows that match `where` (named `remove`: `delete` is taken by the language).
    DbResult<int> remove(const SQLParam &param);

    // Runs `work` in one transaction: all it writes is kept, or none of it when it fails. Inside
    // a transaction that is already open, the work is undone alone (a savepoint).
    DbResult<void> transaction(const std::function<DbResult<void>()> &work);

    // For tests: closes the connection and goes back to the platform this build runs on.
    void resetForTesting();
    // For tests: follow the folder rule of another platform.
    void setPlatformForTesting(DbPlatform platform) { m_platform = platform; }
    [[nodiscard]] static DbPlatform hostPlatform();

private:
    SQLHelper() = default;
    DbResult<std::unique_ptr<sqlite::Database>> openDatabase(const QString &path);
    DbResult<QString> dataFolder() const;
    // Brings a file of version `from` (0: new) to schemaVersion() in one transaction.
    DbResult<void> upgrade(sqlite::Database &database, qint64 from);
    DbError logged(const QString &operation, const QString &table, const DbError &error) const;

    std::unique_ptr<sqlite::Database> m_db;
    DbPlatform m_platform = hostPlatform();
};

inline SQLHelper &sqlHelper() {
    return SQLHelper::instance();
}
