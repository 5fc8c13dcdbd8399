/*
 * Converts a starred-page record to and from a column map. toMap writes each absent field as an
 * invalid QVariant, which the binder stores as NULL; fromMap reads every column through
 * SqlRowReader and returns the reader's first failure.
 */
#include "sql/stared_pages/model_stared_pages_sql.h"

#include "sql/sql_row_reader.h"

using namespace Qt::StringLiterals;

namespace {
template <typename T> QVariant orNull(const std::optional<T> &value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}
} // namespace

QVariantMap ModelStaredPagesSql::toMap() const {
    return {
        {u"id"_s, orNull(id)},
        {u"id_buku"_s, orNull(idBuku)},
        {u"id_user"_s, orNull(idUser)},
        {u"halaman"_s, orNull(halaman)},
    };
}

DbResult<ModelStaredPagesSql> ModelStaredPagesSql::fromMap(const QVariantMap &row) {
    SqlRowReader r(row);
    ModelStaredPagesSql m;
    r.optionalInteger(u"id"_s, m.id);
    r.optionalText(u"id_buku"_s, m.idBuku);
    r.optionalText(u"id_user"_s, m.idUser);
    r.optionalInteger(u"halaman"_s, m.halaman);
    // Checked once after all the reads, because the reader skips every read after its first
    // failure.
    if (!r.ok())
        return r.failure();
    return m;
}
