/*
 * Declares the full library record with its address, logo asset and banner list, and the
 * default-banner answer. A library's banners are AssetRef records, while the default answer lists
 * DefaultBanner records that have the same members as AssetLogo.
 */
#pragma once

#include "api/record/record_types.h"

namespace api::perpustakaan {

using namespace api::fields;

struct Alamat {
    using Self = Alamat;
    // Every address part, kodePos included, is Text.
    Text detailAlamat, kelurahan, kecamatan, kabupatenKota, provinsi, kodePos;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(detailAlamat), TORAVI_FIELD(kelurahan),
                          TORAVI_FIELD(kecamatan),    TORAVI_FIELD(kabupatenKota),
                          TORAVI_FIELD(provinsi),     TORAVI_FIELD(kodePos)};
    }
};

struct AssetLogo {
    using Self = AssetLogo;
    Text id;
    Time createdAt, updatedAt;
    Text originalName;
    Int size;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(originalName), TORAVI_FIELD(size)};
    }
};

using Banner = AssetRef;

struct Perpustakaan {
    using Self = Perpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon, deskripsi;
    // tahunBerdiri is Any here, although the other library records type it as Text.
    Any tahunBerdiri;
    Text warnaDasar, email, namaPIC, contactPersonPIC, NPSN;
    Obj<AssetLogo> assetLogo;
    List<Banner> banner;
    Bool isAktif;
    Obj<Alamat> alamat;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),        TORAVI_FIELD(createdAt),    TORAVI_FIELD(updatedAt),
            TORAVI_FIELD(nama),      TORAVI_FIELD(kode),         TORAVI_FIELD(noTelepon),
            TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri), TORAVI_FIELD(warnaDasar),
            TORAVI_FIELD(email),     TORAVI_FIELD(namaPIC),      TORAVI_FIELD(contactPersonPIC),
            TORAVI_FIELD(NPSN),      TORAVI_FIELD(assetLogo),    TORAVI_FIELD(banner),
            TORAVI_FIELD(isAktif),   TORAVI_FIELD(alamat)};
    }
};

// Same members as AssetLogo, kept as a separate type for the default-banner answer.
struct DefaultBanner {
    using Self = DefaultBanner;
    Text id;
    Time createdAt, updatedAt;
    Text originalName;
    Int size;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(originalName), TORAVI_FIELD(size)};
    }
};

struct BannerDefault {
    using Self = BannerDefault;
    // totalData is the count sent beside listBanner; nothing here compares it with the list's
    // length.
    Int totalData;
    List<DefaultBanner> listBanner;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(totalData), TORAVI_FIELD(listBanner)};
    }
};

} // namespace api::perpustakaan
