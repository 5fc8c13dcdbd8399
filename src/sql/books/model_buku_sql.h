#pragma once

#include "sql/db_result.h"
#include "sql/sql_date_time.h"

#include <QLatin1String>
#include <QString>
#include <QVariantMap>

#include <optional>

// Reading states of a book row, stored as text in "status".
namespace ReadingStatus {
inline constexpr QLatin1String belumDibaca{"Belum Dibaca"};
inline constexpr QLatin1String belumSelesai{"Belum Selesai"};
inline constexpr QLatin1String selesaiDibaca{"Selesai Dibaca"};
} // namespace ReadingStatus

// Column names of the "buku" table, for the value maps of updateBukuSQLite.
namespace BukuColumn {
inline constexpr QLatin1String idBuku{"id_buku"};
inline constexpr QLatin1String idUser{"id_user"};
inline constexpr QLatin1String lastPageSeen{"last_page_seen"};
inline constexpr QLatin1String totalPages{"total_pages"};
inline constexpr QLatin1String expired{"expired"};
inline constexpr QLatin1String status{"status"};
inline constexpr QLatin1String assetSampulPath{"asset_sampul_path"};
inline constexpr QLatin1String assetBukuPath{"asset_buku_path"};
inline constexpr QLatin1String judul{"judul"};
inline constexpr QLatin1String penulis{"penulis"};
inline constexpr QLatin1String tipe{"tipe"};
inline constexpr QLatin1String pageShown{"page_shown"};
} // namespace BukuColumn

// One book of one member on this device: its reading state and downloaded files.
struct ModelBukuSql {
    QString idBuku;
    QString idUser;
    qint64 lastPageSeen = 1;
    qint64 totalPages = 1;
    SqlDateTime expired;
    QString status = ReadingStatus::belumDibaca;
    std::optional<QString> assetSampulPath;
    std::optional<QString> assetBukuPath;
    QString judul;
    QString penulis;
    QString tipe;
    // The page on screen when the member last left the book; nothing before the first reading.
    std::optional<qint64> pageShown;

    // The twelve columns of the row; never "id", which SQLite assigns.
    [[nodiscard]] QVariantMap toMap() const;
    // Fails, naming the column, when a required column is NULL or holds the wrong kind of value.
    [[nodiscard]] static DbResult<ModelBukuSql> fromMap(const QVariantMap &row);

    friend bool operator==(const ModelBukuSql &, const ModelBukuSql &) = default;
};
