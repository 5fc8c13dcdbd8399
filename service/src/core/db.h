/*
 * Declares a small RAII wrapper over SQLite's C interface. Db owns one connection. Its query
 * helpers prepare a Stmt on that connection, bind the arguments in order starting at parameter 1,
 * and hand the statement back by move. The caller then calls step() and reads columns until step()
 * gives false. run(), scalarText() and scalarInt() are shortcuts built on that path. Transaction
 * keeps a reference to its Db and a flag that records whether commit() was reached, so it must not
 * outlive the Db.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A thin RAII layer over SQLite's C interface: every value is bound, never spliced into SQL.
namespace svc {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Param = std::variant<std::nullptr_t, std::int64_t, std::string>;

// Stmt is move-only because its copy operations are deleted, so each prepared statement handle has
// exactly one owner at a time.
class Stmt {
public:
    Stmt(sqlite3 *db, std::string_view sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    Stmt(Stmt &&other) noexcept;

    void bind(int index, std::nullptr_t);
    void bind(int index, std::int64_t value);
    // Without this overload, a plain int argument would be ambiguous between the int64 and double
    // overloads.
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    void bind(int index, double value);
    void bind(int index, std::string_view value);
    void bind(int index, const std::string &value) { bind(index, std::string_view(value)); }
    // Without this overload, a string literal would convert to bool, a standard conversion that
    // beats the user-defined conversion to string_view, and would be bound as 1.
    void bind(int index, const char *value) { bind(index, std::string_view(value)); }
    void bind(int index, const std::optional<std::string> &value);

    void bindList(const std::vector<Param> &params);

    // The comma fold runs left to right, so with arguments (a, b) the call binds a to parameter 1
    // and b to parameter 2. With no arguments, nothing is bound.
    template <typename... Args> void bindAll(const Args &...args) {
        int i = 1;
        (bind(i++, args), ...);
    }

    // Advances to the next row; false when the statement is done.
    bool step();

    [[nodiscard]] bool isNull(int col) const;
    [[nodiscard]] std::string text(int col) const;
    [[nodiscard]] std::optional<std::string> optText(int col) const;
    [[nodiscard]] std::int64_t integer(int col) const;
    [[nodiscard]] std::optional<std::int64_t> optInteger(int col) const;
    [[nodiscard]] bool boolean(int col) const { return integer(col) != 0; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

class Db {
public:
    explicit Db(const std::string &path);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(std::string_view sql);

    // The statement is returned by value, which needs the move constructor because copying is
    // deleted.
    template <typename... Args> Stmt query(std::string_view sql, const Args &...args) {
        Stmt s(m_db, sql);
        s.bindAll(args...);
        return s;
    }

    Stmt queryList(std::string_view sql, const std::vector<Param> &params) {
        Stmt s(m_db, sql);
        s.bindList(params);
        return s;
    }

    // Runs a statement that returns no rows; gives the number of changed rows.
    template <typename... Args> int run(std::string_view sql, const Args &...args) {
        Stmt s = query(sql, args...);
        s.step();
        return sqlite3_changes(m_db);
    }

    // The first column of the first row, if any.
    template <typename... Args>
    std::optional<std::string> scalarText(std::string_view sql, const Args &...args) {
        Stmt s = query(sql, args...);
        // An empty result gives nullopt before any column is read.
        if (!s.step())
            return std::nullopt;
        return s.optText(0);
    }
    template <typename... Args>
    std::optional<std::int64_t> scalarInt(std::string_view sql, const Args &...args) {
        Stmt s = query(sql, args...);
        if (!s.step())
            return std::nullopt;
        return s.optInteger(0);
    }

    // The raw pointer stays owned by this Db and must not be closed by the caller.
    sqlite3 *handle() { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Commits on commit(), rolls back when left without it (an exception unwinding a handler).
class Transaction {
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Db &m_db;
    // Set once the transaction has been finished, so the destructor can tell a committed
    // transaction from one that was abandoned.
    bool m_done = false;
};

} // namespace svc
