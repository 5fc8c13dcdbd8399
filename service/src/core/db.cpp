#include "core/db.h"

namespace svc {

Stmt::Stmt(sqlite3 *db, std::string_view sql)
    : m_db(db) {
    // The SQL length is passed explicitly, so a string_view that is not NUL-terminated is read
    // correctly.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        throw DbError(std::string("prepare: ") + sqlite3_errmsg(db));
}

Stmt::~Stmt() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Stmt::Stmt(Stmt &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt) {
    // Only the moved-to statement keeps the handle, so the statement is finalized exactly once.
    other.m_stmt = nullptr;
}

static void check(sqlite3 *db, int rc) {
    if (rc != SQLITE_OK)
        throw DbError(std::string("bind: ") + sqlite3_errmsg(db));
}

void Stmt::bind(int index, std::nullptr_t) {
    check(m_db, sqlite3_bind_null(m_stmt, index));
}

void Stmt::bind(int index, std::int64_t value) {
    check(m_db, sqlite3_bind_int64(m_stmt, index, value));
}

void Stmt::bind(int index, double value) {
    check(m_db, sqlite3_bind_double(m_stmt, index, value));
}

void Stmt::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed string may end right after
    // binding.
    check(m_db, sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT));
}

// An empty optional binds SQL NULL rather than an empty string.
void Stmt::bind(int index, const std::optional<std::string> &value) {
    if (value)
        bind(index, std::string_view(*value));
    else
        bind(index, nullptr);
}

void Stmt::bindList(const std::vector<Param> &params) {
    // SQLite numbers parameters from 1, so the first Param fills the first "?".
    int i = 1;
    for (const auto &p : params) {
        std::visit([&](const auto &v) { bind(i, v); }, p);
        ++i;
    }
}

// Gives true for each row and false once the statement is done. Any other result code throws with
// the connection's message.
bool Stmt::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(std::string("step: ") + sqlite3_errmsg(m_db));
}

bool Stmt::isNull(int col) const {
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

std::string Stmt::text(int col) const {
    // A NULL column comes back as an empty string here, which cannot be told apart from ''.
    // optText keeps the difference.
    const auto *p = sqlite3_column_text(m_stmt, col);
    if (!p)
        return {};
    return std::string(reinterpret_cast<const char *>(p),
                       static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)));
}

std::optional<std::string> Stmt::optText(int col) const {
    if (isNull(col))
        return std::nullopt;
    return text(col);
}

// A NULL column reads as 0. optInteger is needed to tell the two apart.
std::int64_t Stmt::integer(int col) const {
    return sqlite3_column_int64(m_stmt, col);
}

std::optional<std::int64_t> Stmt::optInteger(int col) const {
    if (isNull(col))
        return std::nullopt;
    return integer(col);
}

Db::Db(const std::string &path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle, which must be closed. A null handle is reported
        // as out of memory.
        std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError("open " + path + ": " + msg);
    }
    // Waits up to five seconds on a locked database instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA foreign_keys=ON");
    exec("PRAGMA synchronous=NORMAL");
}

Db::~Db() {
    if (m_db)
        sqlite3_close(m_db);
}

void Db::exec(std::string_view sql) {
    char *err = nullptr;
    // The copy supplies the terminating NUL that sqlite3_exec needs and a string_view may lack.
    const std::string s(sql);
    if (sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw DbError(msg);
    }
}

Transaction::Transaction(Db &db)
    : m_db(db) {
    // IMMEDIATE takes the write lock at the start, so reads followed by writes inside the
    // transaction never fail while upgrading the lock.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_done) {
        // The destructor must not throw, so a failed ROLLBACK is swallowed.
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // The flag is set only after COMMIT succeeds. If COMMIT throws, the destructor still tries a
    // rollback.
    m_done = true;
}

} // namespace svc
