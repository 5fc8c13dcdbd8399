/*
 * Finds the data folder, opens the single connection when first needed, brings the file's schema
 * up to date, and runs the generic read, insert, update, remove and transaction operations. Every
 * operation goes through db(), which reuses an open connection or runs _getDatabasePath and then
 * openDatabase. openDatabase sets the busy timeout, reads user_version, switches to WAL and calls
 * upgrade when the file is older than this build. upgrade creates the version 1 tables on a new
 * file and applies each later step in one transaction before stamping user_version. Errors travel
 * back as DbError values, logged where they arise, with damaged-file codes given a clearer
 * message.
 */
#include "sql/sql_helper.h"

#include "sql/books/buku_merge.h"
#include "sql/reports/laporan_antrian_sqlite.h"
#include "sql/sql_log.h"

#include <QDir>
#include <QStringList>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDb, "toravi.db")

namespace {

const QString kFolderName = u"Velanto Toravi"_s;
// The type that opens connections, named in the log when a file is opened.
const QString kFactoryName = u"sqlite::Database"_s;

// SQLite's extended codes keep the primary code in the low 8 bits, so for example
// SQLITE_CORRUPT_VTAB also counts as damage.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Only damage is reworded with the file path; the code is kept so callers and isDamage still
// recognise it.
DbError describeOpenFailure(const QString &path, const DbError &error) {
    if (!isDamage(error.code))
        return error;
    return DbError{u"The file %1 is damaged or is not a database (%2)"_s.arg(path, error.message),
                   error.code};
}

// Version 2: the page on screen when the member left a book, and one row per book and member.
// A book read before keeps opening where its reading reached.
DbResult<void> addPageShown(sqlite::Database &database) {
    // A failed step returns at once; the enclosing upgrade then never reaches its commit.
    if (auto added = database.exec(u"ALTER TABLE buku ADD COLUMN page_shown INTEGER"_s); !added)
        return added;
    if (auto filled = database.exec(u"UPDATE buku SET page_shown = last_page_seen"_s); !filled)
        return filled;
    return BukuMerge::mergeDuplicates(database);
}

} // namespace

// Built once. schemaVersion takes the last entry, so a new step must be appended at the end with
// the next higher version.
const QList<SQLHelper::UpgradeStep> &SQLHelper::upgradeSteps() {
    // In order; each takes the file from the version before it to its own.
    static const QList<UpgradeStep> steps = {
        {2, addPageShown},
        // Version 3: reading reports wait on this computer until the service takes them.
        {3, createLaporanAntrianTable},
    };
    return steps;
}

SQLHelper &SQLHelper::instance() {
    // Destroyed at exit, which closes the connection and folds the WAL back into the file.
    static SQLHelper helper;
    return helper;
}

DbPlatform SQLHelper::hostPlatform() {
#ifdef Q_OS_WIN
    return DbPlatform::Windows;
#else
    return DbPlatform::Other;
#endif
}

// Dropping the pointer closes the connection, so the next db() reopens it under the current
// environment and platform.
void SQLHelper::resetForTesting() {
    m_db.reset();
    m_platform = hostPlatform();
}

DbResult<QString> SQLHelper::dataFolder() const {
    // Read on every open, so a change to the variable takes effect on the next open.
    const QString appData = qEnvironmentVariable("LOCALAPPDATA");
    if (!appData.isEmpty())
        return appData;
    // On Windows a missing LOCALAPPDATA is a failure with code 0, not a fallback.
    if (m_platform == DbPlatform::Windows)
        return DbError{u"LOCALAPPDATA environment variable not found"_s};

    // Elsewhere the variable does not exist by nature: use the user's local data folder.
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rule says.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + u"/.local/share"_s;
    qCInfo(lcDb).noquote() << u"LOCALAPPDATA is not set; using the data folder "_s + folder;
    return folder;
}

DbResult<QString> SQLHelper::_getDatabasePath() {
    auto base = dataFolder();
    if (!base) {
        qCWarning(lcDb).noquote() << u"Error getting database path: "_s + base.error();
        return base.failure();
    }
    const QString folder = QDir(base.value()).filePath(kFolderName);
    // mkpath also succeeds when the folder already exists, so it runs on every open.
    if (!QDir().mkpath(folder)) {
        const DbError error{u"Could not create the folder "_s + QDir::toNativeSeparators(folder)};
        qCWarning(lcDb).noquote() << u"Error getting database path: "_s + error.message;
        return error;
    }
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(constants.dbName));
    qCInfo(lcDb).noquote() << u"Database path: "_s + path;
    return path;
}

DbResult<sqlite::Database *> SQLHelper::db() {
    // A connection that is no longer open is replaced rather than handed out.
    if (m_db && m_db->isOpen())
        return m_db.get();

    auto path = _getDatabasePath();
    if (!path) {
        qCWarning(lcDb).noquote() << u"Error opening database: "_s + path.error();
        return path.failure();
    }
    qCInfo(lcDb).noquote() << u"Opening database with factory: "_s + kFactoryName;
    auto opened = openDatabase(path.value());
    if (!opened) {
        qCWarning(lcDb).noquote() << u"Error opening database: "_s + opened.error();
        return opened.failure();
    }
    // Only a fully opened and upgraded connection is stored, so after a failure the next call
    // tries the whole open again.
    m_db = std::move(opened).value();
    qCInfo(lcDb).noquote() << u"Database opened successfully at: "_s + path.value();
    return m_db.get();
}

DbResult<std::unique_ptr<sqlite::Database>> SQLHelper::openDatabase(const QString &path) {
    auto opened = sqlite::Database::open(path);
    if (!opened)
        return describeOpenFailure(path, opened.failure());
    sqlite::Database &database = *opened.value();

    // Set before the first query, so even the first read waits for another process's lock instead
    // of failing at once.
    if (auto busy = database.setBusyTimeout(kBusyTimeoutMs); !busy)
        return busy.failure();
    // The first read of the file: a damaged one shows up here.
    auto version = database.query(u"PRAGMA user_version"_s);
    if (!version)
        return describeOpenFailure(path, version.failure());
    auto journal = database.query(u"PRAGMA journal_mode = WAL"_s);
    if (!journal)
        return describeOpenFailure(path, journal.failure());
    const QString mode = journal.value().value(0).value(u"journal_mode"_s).toString();
    if (mode.compare(u"wal"_s, Qt::CaseInsensitive) != 0)
        qCWarning(lcDb).noquote() << u"The database cannot use a WAL journal here; it keeps a "_s +
                                         mode + u" journal"_s;

    const qint64 current = version.value().value(0).value(u"user_version"_s).toLongLong();
    const int latest = schemaVersion();
    // A newer file is never downgraded, and its version is left as it is.
    if (current > latest) {
        // Written by a newer version of the app: use it as it is and change nothing.
        qCWarning(lcDb).noquote()
            << u"The database has schema version %1, newer than %2"_s.arg(current).arg(latest);
    } else if (current < latest) {
        // Example: version 1 with latest 3 runs steps 2 and 3; version 0 creates the tables and
        // then runs the same two steps.
        if (auto upgraded = upgrade(database, current); !upgraded)
            return describeOpenFailure(path, upgraded.failure());
    }
    // The connection's ownership passes to db() inside the result.
    return opened;
}

DbResult<void> SQLHelper::upgrade(sqlite::Database &database, qint64 from) {
    // A new file gets the first tables and then climbs the same steps as an old one, so that
    // there is one way to every version.
    auto transaction = sqlite::Transaction::begin(database);
    if (!transaction)
        return transaction.failure();
    // user_version 0 marks a new file. Because createTables uses IF NOT EXISTS, a file that
    // already has the version 1 tables but was never stamped also passes safely through this
    // branch.
    const bool fresh = from == 0;
    if (fresh) {
        qCInfo(lcDb).noquote() << u"Creating database tables..."_s;
        if (auto created = createTables(database); !created)
            return created;
        from = 1;
    }
    // Steps already in the file are skipped; this relies on the list being in ascending order.
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.version <= from)
            continue;
        if (!fresh)
            qCInfo(lcDb).noquote() << u"Upgrading the database to version %1"_s.arg(step.version);
        if (auto done = step.apply(database); !done)
            return done;
    }
    // Stamped inside the same transaction, so the version number and the schema change are
    // committed together.
    if (auto set = database.exec(u"PRAGMA user_version = %1"_s.arg(schemaVersion())); !set)
        return set;
    // Any failure above returns before this commit, so user_version is not raised and the next
    // open tries the upgrade again.
    if (auto committed = transaction->commit(); !committed)
        return committed;
    if (fresh)
        qCInfo(lcDb).noquote() << u"Database tables created successfully"_s;
    else
        qCInfo(lcDb).noquote() << u"Database upgraded to version %1"_s.arg(schemaVersion());
    return {};
}

// The version 1 schema must stay as it is: if a later column such as page_shown were added here,
// the version 2 step's ALTER TABLE would fail on a new file.
DbResult<void> SQLHelper::createTables(sqlite::Database &database) {
    const QStringList statements = {
        u"CREATE TABLE IF NOT EXISTS "_s + constants.tables.buku +
            u" (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, id_buku TEXT NOT NULL,"
            u" id_user TEXT NOT NULL, last_page_seen INTEGER, total_pages INTEGER NOT NULL,"
            u" expired DATE, status TEXT DEFAULT 'Belum Dibaca', asset_sampul_path TEXT,"
            u" asset_buku_path TEXT, judul TEXT NOT NULL, penulis TEXT NOT NULL,"
            u" tipe TEXT NOT NULL)"_s,
        u"CREATE TABLE IF NOT EXISTS "_s + constants.tables.bukuHalamanBintang +
            u" (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, id_buku TEXT NOT NULL,"
            u" id_user TEXT NOT NULL, halaman INTEGER NOT NULL)"_s,
        u"CREATE TABLE IF NOT EXISTS "_s + constants.tables.notifikasi +
            u" (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, id_user TEXT NOT NULL,"
            u" title TEXT, description TEXT, imgPath TEXT, readAt DATE, receivedAt DATE)"_s,
    };
    for (const QString &statement : statements) {
        if (auto done = database.exec(statement); !done)
            return done;
    }
    return {};
}

DbError SQLHelper::logged(const QString &operation, const QString &table,
                          const DbError &error) const {
    // Damage gets a message of its own, so it can be told apart in the log from an ordinary failed
    // statement.
    if (isDamage(error.code))
        qCWarning(lcDb).noquote() << u"The database file is damaged: %1 on %2 failed (%3)"_s.arg(
            operation, table, error.message);
    else
        qCWarning(lcDb).noquote() << u"Database %1 on %2 failed: %3"_s.arg(operation, table,
                                                                           error.message);
    return error;
}

DbResult<QList<QVariantMap>> SQLHelper::read(const SQLParam &param) {
    auto database = db();
    if (!database)
        return database.failure();
    // The table name is quoted, but the where text is inserted exactly as written, so its values
    // must come through whereArgs.
    QString sql = u"SELECT * FROM "_s + sqlite::quoteIdentifier(param.table);
    if (param.where)
        sql += u" WHERE "_s + *param.where;
    auto rows = database.value()->query(sql, param.whereArgs.value_or(QVariantList()));
    if (!rows)
        return logged(u"read"_s, param.table, rows.failure());
    return rows;
}

DbResult<qint64> SQLHelper::insert(const SQLParam &param) {
    // An insert with no columns is refused before the file is opened, with code 0.
    if (!param.values || param.values->isEmpty())
        return logged(u"insert"_s, param.table, DbError{u"No values to insert"_s});
    auto database = db();
    if (!database)
        return database.failure();
    QStringList columns, placeholders;
    // keys() and values() of a QVariantMap both follow key order, so each column lines up with its
    // bound value. Example: {b: 2, a: 1} gives ("a", "b") VALUES (?, ?) bound to 1 and 2.
    for (const QString &column : param.values->keys()) {
        columns << sqlite::quoteIdentifier(column);
        placeholders << u"?"_s;
    }
    // OR ABORT is SQLite's default conflict rule: a constraint violation fails the statement and
    // never replaces a row.
    const QString sql = u"INSERT OR ABORT INTO "_s + sqlite::quoteIdentifier(param.table) +
                        u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                        placeholders.join(u", "_s) + u')';
    if (auto done = database.value()->exec(sql, param.values->values()); !done)
        return logged(u"insert"_s, param.table, done.failure());
    // The id comes from this connection's last successful insert, which is the one just run.
    return database.value()->lastInsertRowId();
}

DbResult<int> SQLHelper::update(const SQLParam &param) {
    if (!param.values || param.values->isEmpty())
        return logged(u"update"_s, param.table, DbError{u"No values to update"_s});
    auto database = db();
    if (!database)
        return database.failure();
    QStringList assignments;
    for (const QString &column : param.values->keys())
        assignments << sqlite::quoteIdentifier(column) + u" = ?"_s;
    QString sql = u"UPDATE OR ABORT "_s + sqlite::quoteIdentifier(param.table) + u" SET "_s +
                  assignments.join(u", "_s);
    if (param.where)
        sql += u" WHERE "_s + *param.where;
    // The SET values come first and the where arguments follow, matching the order of the
    // placeholders in the SQL. Example: values {a: 1} with "id = ?" and arguments {7} binds 1,
    // then 7.
    const QVariantList values = param.values->values() + param.whereArgs.value_or(QVariantList());
    if (auto done = database.value()->exec(sql, values); !done)
        return logged(u"update"_s, param.table, done.failure());
    return database.value()->changes();
}

DbResult<int> SQLHelper::remove(const SQLParam &param) {
    auto database = db();
    if (!database)
        return database.failure();
    QString sql = u"DELETE FROM "_s + sqlite::quoteIdentifier(param.table);
    // Without a where clause, every row of the table is deleted.
    if (param.where)
        sql += u" WHERE "_s + *param.where;
    if (auto done = database.value()->exec(sql, param.whereArgs.value_or(QVariantList())); !done)
        return logged(u"delete"_s, param.table, done.failure());
    return database.value()->changes();
}

DbResult<void> SQLHelper::transaction(const std::function<DbResult<void>()> &work) {
    auto database = db();
    if (!database)
        return database.failure();
    // Inside another transaction the work gets a savepoint of its own, so that work which fails
    // is undone even when the surrounding transaction carries on and commits.
    if (database.value()->inTransaction()) {
        sqlite::Database &db = *database.value();
        if (auto saved = db.exec(u"SAVEPOINT toravi_work"_s); !saved)
            return logged(u"savepoint"_s, u"transaction"_s, saved.failure());
        auto done = work();
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows in both
        // cases.
        if (!done)
            (void)db.exec(u"ROLLBACK TO toravi_work"_s);
        // A release failure is reported only when the work succeeded; otherwise the work's own
        // error is the one returned.
        if (auto released = db.exec(u"RELEASE toravi_work"_s); !released && done)
            return logged(u"release"_s, u"transaction"_s, released.failure());
        return done;
    }
    auto transaction = sqlite::Transaction::begin(*database.value());
    if (!transaction)
        return logged(u"begin"_s, u"transaction"_s, transaction.failure());
    // The work's error goes back unchanged, without a second log entry and without a commit.
    if (auto done = work(); !done)
        return done;
    if (auto committed = transaction->commit(); !committed)
        return logged(u"commit"_s, u"transaction"_s, committed.failure());
    return {};
}
