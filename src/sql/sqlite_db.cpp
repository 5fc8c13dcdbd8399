/*
 * Wraps SQLite's C interface in three types: Database owns the connection and a cache of prepared
 * statements keyed by their SQL text, Statement borrows one cached handle, and Transaction guards
 * a BEGIN IMMEDIATE/COMMIT pair. A call goes through prepare (cache hit or a fresh compile), then
 * bind (bindOne maps each QVariant to an SQLite type), then step or all (each row is read back
 * into a QVariantMap keyed by column name). The Statement's destructor resets the handle and hands
 * it back through giveBack, so it must end before its Database. Failures travel as DbError inside
 * DbResult, carrying SQLite's result code.
 */
#include "sql/sqlite_db.h"

#include "sql/sql_date_time.h"

#include <QByteArray>
#include <QDateTime>

#include <sqlite3.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace sqlite {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is destroyed when
// this function returns. Passing the byte length stores the whole text, embedded NUL characters
// included.
int bindText(sqlite3_stmt *stmt, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A date-time without a value is stored as NULL rather than as an empty text.
int bindDateTime(sqlite3_stmt *stmt, int index, const SqlDateTime &value) {
    return value.isValid() ? bindText(stmt, index, value.toText()) : sqlite3_bind_null(stmt, index);
}

// Picks the bind call from the value's type id; `index` is 1-based like SQLite's parameters. A
// type not listed here, and not SqlDateTime, fails with SQLITE_MISMATCH instead of being
// converted.
DbResult<void> bindOne(sqlite3_stmt *stmt, int index, const QVariant &value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
        // Stored as the integer 0 or 1, so reading it back gives a qint64 rather than a bool.
        rc = sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Values above the signed 64-bit maximum have no SQLite integer form: 2^63 fails with
        // SQLITE_RANGE, while 2^63 - 1 binds unchanged.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return DbError{u"Value %1 does not fit an SQLite integer"_s.arg(v), SQLITE_RANGE};
        rc = sqlite3_bind_int64(stmt, index, qint64(v));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QString:
        rc = bindText(stmt, index, value.toString());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    // Goes through SqlDateTime so that both date-time types take the same path, including the NULL
    // rule in bindDateTime.
    case QMetaType::QDateTime:
        rc = bindDateTime(stmt, index, SqlDateTime(value.toDateTime()));
        break;
    default:
        // SqlDateTime is a registered custom type with no fixed id to use as a case label, so it
        // is matched here.
        if (value.metaType() == QMetaType::fromType<SqlDateTime>()) {
            rc = bindDateTime(stmt, index, value.value<SqlDateTime>());
            break;
        }
        return DbError{u"A value of type %1 cannot be stored"_s.arg(
                           QString::fromLatin1(value.metaType().name())),
                       SQLITE_MISMATCH};
    }
    if (rc != SQLITE_OK)
        return DbError{QString::fromUtf8(sqlite3_errstr(rc)), rc};
    return {};
}

} // namespace

// Doubles every double quote and wraps the result in quotes, so `a"b` becomes `"a""b"` and SQLite
// reads it as a single identifier.
QString quoteIdentifier(const QString &name) {
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// ---- Statement

Statement::Statement(Database *db, QString sql, sqlite3_stmt *stmt)
    : m_db(db)
    , m_sql(std::move(sql))
    , m_stmt(stmt) {}

// The source gives up its handle so only one destructor returns it; m_db is shared, not owned, and
// is simply copied.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_sql(std::move(other.m_sql))
    , m_stmt(std::exchange(other.m_stmt, nullptr)) {}

// reset ends any unfinished stepping and clear_bindings sets every parameter back to NULL, so the
// next prepare() of the same SQL starts clean. A moved-from Statement holds no handle and does
// nothing here.
Statement::~Statement() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_db->giveBack(m_sql, m_stmt);
}

DbError Statement::error(int rc) const {
    return m_db->lastError(rc);
}

// The count is checked before anything is bound. For example, "a = ? and b = ?" with one value
// fails with SQLITE_RANGE. Value i goes to parameter i + 1.
DbResult<void> Statement::bind(const QVariantList &values) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != values.size())
        return DbError{
            u"The statement has %1 placeholders but %2 values were given"_s.arg(expected).arg(
                values.size()),
            SQLITE_RANGE};
    for (int i = 0; i < values.size(); ++i) {
        if (auto bound = bindOne(m_stmt, i + 1, values.at(i)); !bound)
            return bound;
    }
    return {};
}

// Any code other than ROW or DONE (busy, constraint and so on) becomes a DbError with the
// connection's message.
DbResult<bool> Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return error(rc);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

// Follows the storage class of the value in this row, not the declared column type, so one column
// can yield different QVariant types from row to row. NULL falls to the default case and becomes
// an invalid QVariant. The text is fetched before its byte count so the count refers to that UTF-8
// form.
QVariant Statement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, index));
    }
    default:
        return {};
    }
}

// Keys are column names, so two result columns with the same name collapse into one entry and the
// later column's value wins.
QVariantMap Statement::row() const {
    QVariantMap map;
    for (int i = 0, n = columnCount(); i < n; ++i)
        map.insert(columnName(i), column(i));
    return map;
}

// A failure midway drops the rows already collected and returns only the error. A statement that
// produces no rows ends on the first step with an empty list, which is how exec() runs.
DbResult<QList<QVariantMap>> Statement::all() {
    QList<QVariantMap> rows;
    for (;;) {
        auto more = step();
        if (!more)
            return more.failure();
        if (!more.value())
            return rows;
        rows.append(row());
    }
}

// ---- Database

Database::Database(sqlite3 *handle, QString path)
    : m_handle(handle)
    , m_path(std::move(path)) {}

// Only handles that are in the cache are finalized here; a handle held by a live Statement was
// taken out of m_cache by prepare().
Database::~Database() {
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
    // close_v2 waits for any statement still out in the open before it lets go of the file.
    sqlite3_close_v2(m_handle);
}

// On failure SQLite may still return a handle, which carries the message and must be closed.
// Extended codes are switched on afterwards, so later codes tell apart, for example,
// SQLITE_CONSTRAINT_UNIQUE from other constraint failures.
DbResult<std::unique_ptr<Database>> Database::open(const QString &path) {
    sqlite3 *handle = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        DbError error{handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                             : QString::fromUtf8(sqlite3_errstr(rc)),
                      handle ? sqlite3_extended_errcode(handle) : rc};
        sqlite3_close_v2(handle);
        return error;
    }
    sqlite3_extended_result_codes(handle, 1);
    return std::unique_ptr<Database>(new Database(handle, path));
}

// Primary codes are compared on their low 8 bits because extended codes are on. For example,
// SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff gives 19, which is SQLITE_CONSTRAINT.
DbError Database::lastError(int rc) const {
    QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
    // After some calls the connection's own text is stale; the code's text is always right.
    if (message.isEmpty() || (m_handle && (sqlite3_errcode(m_handle) & 0xff) != (rc & 0xff)))
        message = QString::fromUtf8(sqlite3_errstr(rc));
    return DbError{message, rc};
}

DbResult<Statement> Database::prepare(const QString &sql) {
    // take() removes the handle, so two live Statements never share one; preparing the same SQL
    // while a copy is out compiles a new handle.
    if (sqlite3_stmt *cached = m_cache.take(sql))
        return Statement(this, sql, cached);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Only the first statement in `sql` is compiled; any tail is ignored. Empty or comment-only
    // text returns SQLITE_OK with no handle, which the check below catches.
    const int rc = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return lastError(rc);
    }
    if (!stmt)
        return DbError{u"The statement is empty"_s, SQLITE_MISUSE};
    return Statement(this, sql, stmt);
}

// The cache keeps at most one handle per SQL text.
void Database::giveBack(const QString &sql, sqlite3_stmt *stmt) {
    // A statement prepared while its twin was in use is simply dropped.
    if (m_cache.contains(sql))
        sqlite3_finalize(stmt);
    else
        m_cache.insert(sql, stmt);
}

DbResult<QList<QVariantMap>> Database::query(const QString &sql, const QVariantList &values) {
    // The Statement lives until this function returns, so it is reset and cached only after its
    // rows have been copied out.
    auto stmt = prepare(sql);
    if (!stmt)
        return stmt.failure();
    if (auto bound = stmt->bind(values); !bound)
        return bound.failure();
    return stmt->all();
}

DbResult<void> Database::exec(const QString &sql, const QVariantList &values) {
    // Any rows the statement returns are read and then discarded.
    auto rows = query(sql, values);
    if (!rows)
        return rows.failure();
    return {};
}

DbResult<void> Database::setBusyTimeout(int milliseconds) {
    const int rc = sqlite3_busy_timeout(m_handle, milliseconds);
    if (rc != SQLITE_OK)
        return lastError(rc);
    return {};
}

// Both values describe the most recent statement on this connection, so read them right after the
// statement they are meant for.
qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_handle);
}

int Database::changes() const {
    return sqlite3_changes(m_handle);
}

bool Database::inTransaction() const {
    // Autocommit is off only between BEGIN and COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(m_handle) == 0;
}

// ---- Transaction

DbResult<Transaction> Transaction::begin(Database &db) {
    // The guard exists only if BEGIN succeeded, so a failed begin never leads to a ROLLBACK from a
    // destructor.
    if (auto begun = db.exec(u"BEGIN IMMEDIATE"_s); !begun)
        return begun.failure();
    return Transaction(&db);
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)) {}

// m_db is null after a successful commit() or a move, so only a live, uncommitted guard rolls
// back. The ROLLBACK's result is dropped because a destructor cannot report it.
Transaction::~Transaction() {
    // SQLite may already have rolled back on its own (after some errors); only undo what is open.
    if (m_db && m_db->inTransaction())
        (void)m_db->exec(u"ROLLBACK"_s);
}

// A failed COMMIT (for example SQLITE_BUSY) keeps m_db, so the transaction stays open and the
// destructor still rolls it back. A second commit() after a successful one returns an error with
// code 0.
DbResult<void> Transaction::commit() {
    if (!m_db)
        return DbError{u"The transaction has already ended"_s, 0};
    auto committed = m_db->exec(u"COMMIT"_s);
    if (committed)
        m_db = nullptr;
    return committed;
}

} // namespace sqlite
