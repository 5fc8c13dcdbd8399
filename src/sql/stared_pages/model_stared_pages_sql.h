#pragma once

#include "sql/db_result.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// One starred page of one member in one book.
struct ModelStaredPagesSql {
    std::optional<qint64> id;
    std::optional<QString> idBuku;
    std::optional<QString> idUser;
    std::optional<qint64> halaman;

    // All four columns; an absent field is NULL.
    [[nodiscard]] QVariantMap toMap() const;
    // Every column may be NULL; a value of the wrong kind fails, naming the column.
    [[nodiscard]] static DbResult<ModelStaredPagesSql> fromMap(const QVariantMap &row);

    friend bool operator==(const ModelStaredPagesSql &, const ModelStaredPagesSql &) = default;
};
