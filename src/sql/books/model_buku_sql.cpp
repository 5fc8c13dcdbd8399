/*
 * Converts a book row between the struct and the column-to-value map the SQL helper reads and
 * writes. toMap stores absent optional values and an empty expiry as NULL. fromMap reads each
 * column through a SqlRowReader and checks its state once at the end.
 */
#include "sql/books/model_buku_sql.h"

#include "sql/sql_row_reader.h"

QVariantMap ModelBukuSql::toMap() const {
    const auto optionalText = [](const std::optional<QString> &text) {
        return text ? QVariant(*text) : QVariant();
    };
    // An expiry with empty text is stored as NULL, which fromMap then rejects because the expiry
    // is required.
    const QString expiredText = expired.toText();
    return {
        {BukuColumn::idBuku, idBuku},
        {BukuColumn::idUser, idUser},
        {BukuColumn::lastPageSeen, lastPageSeen},
        {BukuColumn::totalPages, totalPages},
        {BukuColumn::expired, expiredText.isEmpty() ? QVariant() : QVariant(expiredText)},
        {BukuColumn::status, status},
        {BukuColumn::assetSampulPath, optionalText(assetSampulPath)},
        {BukuColumn::assetBukuPath, optionalText(assetBukuPath)},
        {BukuColumn::judul, judul},
        {BukuColumn::penulis, penulis},
        {BukuColumn::tipe, tipe},
        {BukuColumn::pageShown, pageShown ? QVariant(*pageShown) : QVariant()},
    };
}

DbResult<ModelBukuSql> ModelBukuSql::fromMap(const QVariantMap &row) {
    SqlRowReader r(row);
    ModelBukuSql m;
    r.requiredText(BukuColumn::idBuku, m.idBuku);
    r.requiredText(BukuColumn::idUser, m.idUser);
    r.requiredInteger(BukuColumn::lastPageSeen, m.lastPageSeen);
    r.requiredInteger(BukuColumn::totalPages, m.totalPages);
    r.requiredDateTime(BukuColumn::expired, m.expired);
    r.requiredText(BukuColumn::status, m.status);
    r.optionalText(BukuColumn::assetSampulPath, m.assetSampulPath);
    r.optionalText(BukuColumn::assetBukuPath, m.assetBukuPath);
    r.requiredText(BukuColumn::judul, m.judul);
    r.requiredText(BukuColumn::penulis, m.penulis);
    r.requiredText(BukuColumn::tipe, m.tipe);
    r.optionalInteger(BukuColumn::pageShown, m.pageShown);
    // Success is decided once, after all twelve columns have been read.
    if (!r.ok())
        return r.failure();
    return m;
}
