/*
 * Declares the wishlist records: a list of entries, each pointing to a library item whose book may
 * carry a publisher and a promo. Two helpers convert between that item and the buku_perpustakaan
 * catalogue entry by writing one to JSON and reading it as the other.
 */
#pragma once

#include "api/buku/buku_model.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"

namespace api::wishlist {

using namespace api::fields;

struct Promo {
    using Self = Promo;
    Text id;
    Time createdAt, updatedAt, batasPromo;
    Text tipe;
    // Int accepts only JSON integers, so a fractional amount fails the whole read.
    Int jumlah;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),        TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt), TORAVI_FIELD(batasPromo),
                          TORAVI_FIELD(tipe),      TORAVI_FIELD(jumlah)};
    }
};

struct Buku {
    using Self = Buku;
    Text judul, sinopsis;
    Int jumlahHalaman;
    Text tahunTerbit, isbn, eIsbn, ilustrator, penulis;
    Int hargaBeli, hargaSewa;
    Text assetSampulId;
    // Kept exactly as received, whatever JSON type it has.
    Any namaPenerbitReal;
    Obj<buku::Penerbit> penerbit;
    Obj<Promo> promo;
    Text id;
    Time createdAt, updatedAt;
    Text assetBukuId;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(judul),       TORAVI_FIELD(sinopsis),      TORAVI_FIELD(jumlahHalaman),
            TORAVI_FIELD(tahunTerbit), TORAVI_FIELD(isbn),          TORAVI_FIELD(eIsbn),
            TORAVI_FIELD(ilustrator),  TORAVI_FIELD(penulis),       TORAVI_FIELD(hargaBeli),
            TORAVI_FIELD(hargaSewa),   TORAVI_FIELD(assetSampulId), TORAVI_FIELD(namaPenerbitReal),
            TORAVI_FIELD(penerbit),    TORAVI_FIELD(promo),         TORAVI_FIELD(id),
            TORAVI_FIELD(createdAt),   TORAVI_FIELD(updatedAt),     TORAVI_FIELD(assetBukuId)};
    }
};

// The library item behind every wishlist button.
struct BukuPerpustakaan {
    using Self = BukuPerpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Obj<Buku> buku;
    // Both counts must be JSON integers, or the whole read fails.
    Int jumlahSoftCopy, jumlahSiapPinjam;
    Text bukuId;
    Bool isPin, isVisible;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),     TORAVI_FIELD(createdAt),      TORAVI_FIELD(updatedAt),
            TORAVI_FIELD(buku),   TORAVI_FIELD(jumlahSoftCopy), TORAVI_FIELD(jumlahSiapPinjam),
            TORAVI_FIELD(bukuId), TORAVI_FIELD(isPin),          TORAVI_FIELD(isVisible)};
    }
};

struct Wishlist {
    using Self = Wishlist;
    Text id;
    Time createdAt, updatedAt;
    Obj<BukuPerpustakaan> bukuPerpustakaan;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(bukuPerpustakaan)};
    }
};

struct WishlistAll {
    using Self = WishlistAll;
    // An absent or null key reads as an empty list.
    List<Wishlist> listWishlist;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(listWishlist)}; }
};

// A catalogue entry handed to a wishlist button, and back to open the book screen; the keys
// both forms know travel, the others are dropped.
inline BukuPerpustakaan fromCatalogue(const buku_perpustakaan::Payload &entry) {
    // Runs writeRecord, then readRecord. Fields unset on the entry are written as null and read
    // back as empty. A key both records declare with different JSON types throws RecordReadError.
    return convertRecord<BukuPerpustakaan>(entry);
}
inline buku_perpustakaan::Payload toCatalogue(const BukuPerpustakaan &item) {
    // A round trip through fromCatalogue and then this function drops whatever only the catalogue
    // form carries.
    return convertRecord<buku_perpustakaan::Payload>(item);
}

} // namespace api::wishlist
