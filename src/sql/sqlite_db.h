#pragma once

#include "sql/db_result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C interface. Values always travel as bound "?" parameters; SQL text
// is only ever built from the code's own constants and quoted identifiers.
//
// Value mapping: NULL <-> invalid QVariant, INTEGER <-> qint64 (bool and the integer types are
// bound as INTEGER), REAL <-> double, TEXT <-> QString, BLOB <-> QByteArray; a QDateTime is
// bound as its ISO-8601 text, and so is a SqlDateTime (see sql_date_time.h). Not thread-safe: one
// thread per Database.
namespace sqlite {

class Database;

// Quotes a table or column name so that no name can change what a statement does.
[[nodiscard]] QString quoteIdentifier(const QString &name);

// A prepared statement. It comes from its database's cache and goes back to it, reset and with
// its values cleared, when this object ends. Must not outlive its Database.
class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Binds the values to the "?" placeholders in order; the counts must match.
    DbResult<void> bind(const QVariantList &values);
    // Advances to the next row: true when a row is available, false when done.
    DbResult<bool> step();
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int index) const;
    [[nodiscard]] QVariant column(int index) const;
    [[nodiscard]] QVariantMap row() const;

    // Steps to the end, collecting every row.
    DbResult<QList<QVariantMap>> all();

private:
    friend class Database;
    Statement(Database *db, QString sql, sqlite3_stmt *stmt);
    DbError error(int rc) const;

    Database *m_db = nullptr;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (and creates when missing) the file read-write.
    static DbResult<std::unique_ptr<Database>> open(const QString &path);

    [[nodiscard]] bool isOpen() const { return m_handle != nullptr; }
    [[nodiscard]] QString path() const { return m_path; }

    DbResult<Statement> prepare(const QString &sql);
    // Prepares, binds and runs a statement that returns no rows.
    DbResult<void> exec(const QString &sql, const QVariantList &values = {});
    // Prepares, binds and runs a statement, returning its rows.
    DbResult<QList<QVariantMap>> query(const QString &sql, const QVariantList &values = {});

    DbResult<void> setBusyTimeout(int milliseconds);
    [[nodiscard]] qint64 lastInsertRowId() const;
    [[nodiscard]] int changes() const;
    [[nodiscard]] bool inTransaction() const;

    // The failure `rc` of the last call on this connection, with its message.
    [[nodiscard]] DbError lastError(int rc) const;

private:
    friend class Statement;
    Database(sqlite3 *handle, QString path);
    void giveBack(const QString &sql, sqlite3_stmt *stmt);

    sqlite3 *m_handle = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_cache;
};

// Everything written between begin() and commit() is kept together; a guard that ends without
// commit() rolls the work back.
class Transaction {
public:
    // Takes the write lock at once (BEGIN IMMEDIATE) so that a busy database shows up here,
    // before any work is done, rather than halfway through.
    static DbResult<Transaction> begin(Database &db);
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&) = delete;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    DbResult<void> commit();

private:
    explicit Transaction(Database *db)
        : m_db(db) {}
    Database *m_db = nullptr;
};

} // namespace sqlite
