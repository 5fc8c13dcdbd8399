#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>
#include <utility>

// Why a local-database step failed. `code` is SQLite's extended result code, 0 when the failure
// did not come from SQLite (a missing folder, a row that cannot be read into its record).
struct DbError {
    QString message;
    int code = 0;
};

// The outcome of a local-database step: a value, or the error that stopped it. Failures of the
// store travel to the caller as values; nothing here throws.
template <typename T> class [[nodiscard]] DbResult {
public:
    template <typename U = T>
    requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, DbError> &&
             !std::is_same_v<std::remove_cvref_t<U>, DbResult>) DbResult(U &&value)
        : m_value(std::forward<U>(value)) {}
    DbResult(DbError error)
        : m_error(std::move(error)) {}

    [[nodiscard]] bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only after ok() said so.
    [[nodiscard]] const T &value() const & {
        Q_ASSERT(m_value);
        return *m_value;
    }
    [[nodiscard]] T &value() & {
        Q_ASSERT(m_value);
        return *m_value;
    }
    [[nodiscard]] T &&value() && {
        Q_ASSERT(m_value);
        return std::move(*m_value);
    }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }

    [[nodiscard]] const DbError &failure() const { return m_error; }
    [[nodiscard]] QString error() const { return m_error.message; }

private:
    std::optional<T> m_value;
    DbError m_error;
};

template <> class [[nodiscard]] DbResult<void> {
public:
    DbResult() = default;
    DbResult(DbError error)
        : m_failed(true)
        , m_error(std::move(error)) {}

    [[nodiscard]] bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const DbError &failure() const { return m_error; }
    [[nodiscard]] QString error() const { return m_error.message; }

private:
    bool m_failed = false;
    DbError m_error;
};
