/*
 * Declares the catalogue-category list answer: a total count plus category records, each with a
 * display order and an optional icon asset. liveCategories filters that list before categories are
 * offered to the member.
 */
#pragma once

#include "api/record/record_types.h"

namespace api::katalog_perpus {

using namespace api::fields;

using Icon = AssetRef;

struct KatalogBukuPerpustakaan {
    using Self = KatalogBukuPerpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama;
    Int urutanDitampilkan;
    Obj<Icon> icon;
    // Typed Time here, where the book-side catalogue record holds it as Any; liveCategories tests
    // whether it is set.
    Time deletedAt;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),       TORAVI_FIELD(createdAt),         TORAVI_FIELD(updatedAt),
            TORAVI_FIELD(nama),     TORAVI_FIELD(urutanDitampilkan), TORAVI_FIELD(icon),
            TORAVI_FIELD(deletedAt)};
    }
};

struct KatalogPerpusAll {
    using Self = KatalogPerpusAll;
    Int totalAllData;
    List<KatalogBukuPerpustakaan> listKatalogBukuPerpustakaan;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(totalAllData), TORAVI_FIELD(listKatalogBukuPerpustakaan)};
    }
};

// Deleted categories are kept by the server but never offered.
inline QList<KatalogBukuPerpustakaan> liveCategories(const QList<KatalogBukuPerpustakaan> &all) {
    // A category with any deletedAt value is dropped and one without it is kept, in input order.
    QList<KatalogBukuPerpustakaan> out;
    for (const auto &k : all)
        if (!k.deletedAt)
            out.append(k);
    return out;
}

} // namespace api::katalog_perpus
