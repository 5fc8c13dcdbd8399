#pragma once

#include "sql/db_result.h"
#include "sql/sql_date_time.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Reads the columns of one row into a record. The first column that is missing, NULL where a
// value is required, or of the wrong kind is remembered; later reads are skipped.
class SqlRowReader {
public:
    explicit SqlRowReader(const QVariantMap &row)
        : m_row(row) {}

    void requiredText(const QString &column, QString &out);
    void optionalText(const QString &column, std::optional<QString> &out);
    void requiredInteger(const QString &column, qint64 &out);
    void optionalInteger(const QString &column, std::optional<qint64> &out);
    void requiredDateTime(const QString &column, SqlDateTime &out);

    [[nodiscard]] bool ok() const { return m_error.isEmpty(); }
    [[nodiscard]] DbError failure() const { return DbError{m_error}; }

private:
    // The column's value, or nothing when it is NULL; fails when it is required.
    std::optional<QVariant> take(const QString &column, bool required);
    void fail(const QString &column, const QString &why);

    const QVariantMap &m_row;
    QString m_error;
};
