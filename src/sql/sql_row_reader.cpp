/*
 * Reads typed values from one row map into the caller's fields and keeps the first error it meets.
 * Every read goes through take, which does nothing once an error is recorded, so a caller can read
 * all the columns and check ok() once at the end. Later failures never replace the first message,
 * and the field of a column that failed is left as it was.
 */
#include "sql/sql_row_reader.h"

using namespace Qt::StringLiterals;

void SqlRowReader::fail(const QString &column, const QString &why) {
    if (m_error.isEmpty())
        m_error = u"Column %1 %2"_s.arg(column, why);
}

std::optional<QVariant> SqlRowReader::take(const QString &column, bool required) {
    if (!ok())
        return std::nullopt;
    const QVariant value = m_row.value(column);
    // An invalid variant means the column is absent from the row, and a null one means SQL NULL;
    // both are treated as missing.
    if (!value.isValid() || value.isNull()) {
        if (required)
            fail(column, u"is NULL"_s);
        return std::nullopt;
    }
    return value;
}

void SqlRowReader::requiredText(const QString &column, QString &out) {
    const auto value = take(column, true);
    if (!value)
        return;
    // There is no conversion: a number stored in a text column fails instead of being turned into
    // text.
    if (value->typeId() != QMetaType::QString)
        return fail(column, u"does not hold text"_s);
    out = value->toString();
}

void SqlRowReader::optionalText(const QString &column, std::optional<QString> &out) {
    const auto value = take(column, false);
    if (!value) {
        out.reset();
        return;
    }
    if (value->typeId() != QMetaType::QString)
        return fail(column, u"does not hold text"_s);
    out = value->toString();
}

void SqlRowReader::requiredInteger(const QString &column, qint64 &out) {
    std::optional<qint64> number;
    optionalInteger(column, number);
    // The ok() check keeps an earlier error from being followed by a misleading "is NULL" for this
    // column.
    if (ok() && !number)
        fail(column, u"is NULL"_s);
    if (number)
        out = *number;
}

void SqlRowReader::optionalInteger(const QString &column, std::optional<qint64> &out) {
    const auto value = take(column, false);
    if (!value) {
        out.reset();
        return;
    }
    if (value->typeId() != QMetaType::LongLong && value->typeId() != QMetaType::Int)
        return fail(column, u"does not hold an integer"_s);
    out = value->toLongLong();
}

void SqlRowReader::requiredDateTime(const QString &column, SqlDateTime &out) {
    const auto value = take(column, true);
    if (!value)
        return;
    // Only text is parsed; a date-time stored as a number fails.
    const auto parsed = value->typeId() == QMetaType::QString
                            ? SqlDateTime::fromText(value->toString())
                            : std::nullopt;
    if (!parsed)
        return fail(column, u"does not hold an ISO-8601 date-time"_s);
    out = *parsed;
}
