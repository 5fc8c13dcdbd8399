/*
 * Declares the book records that answers embed, each naming itself as Self and listing every
 * member through TORAVI_FIELD in the tuple its static constexpr fields() returns. Nested records
 * sit in Obj<> and lists in List<>, so a book carries its language, publisher and promotion as
 * records of their own. Two templates let one layout serve several answers: BukuOf swaps the type
 * of keterangan and the publisher record, and Page wraps any item type in the same paging
 * counters. priceInTokens turns a book's rental price into whole tokens.
 */
#pragma once

// The book record family: the store's book (`Buku`) as embedded by the catalogue, borrowing and
// other answers, its nested records, the member's own copy and the page envelope of every paged
// list.

#include "api/record/record_types.h"

namespace api::buku {

using namespace api::fields;

// Promotion of a book; BukuOf and ModelBuku hold it through Obj<Promo>, while PoinBuku keeps its
// promo as Any. A new member also needs a TORAVI_FIELD entry in fields(), since that tuple is the
// record's member list.
struct Promo {
    using Self = Promo;
    Text id;
    Time createdAt, updatedAt, mulaiPromo, batasPromo;
    Text tipe;
    Int jumlah;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),         TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),  TORAVI_FIELD(mulaiPromo),
                          TORAVI_FIELD(batasPromo), TORAVI_FIELD(tipe),
                          TORAVI_FIELD(jumlah)};
    }
};

// Publisher record of ListBuku, OneBuku and ModelBuku; deskripsi alone is typed Any rather than
// Text.
struct Penerbit {
    using Self = Penerbit;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon;
    Any deskripsi;
    Text email, namaPIC, contactPersonPIC, tahunBerdiri;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),   TORAVI_FIELD(nama),
                          TORAVI_FIELD(kode),        TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(deskripsi),   TORAVI_FIELD(email),
                          TORAVI_FIELD(namaPIC),     TORAVI_FIELD(contactPersonPIC),
                          TORAVI_FIELD(tahunBerdiri)};
    }
};

// The publisher of a borrowed book, and the library of a borrowing or renting member.
struct PenerbitClass {
    using Self = PenerbitClass;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon;
    Any deskripsi;
    // Beyond the members of Penerbit this record adds warnaDasar, NPSN and isAktif; PinjamBuku
    // uses it as its PenerbitT.
    Text tahunBerdiri, warnaDasar, email, namaPIC, contactPersonPIC, NPSN;
    Bool isAktif;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),        TORAVI_FIELD(createdAt),    TORAVI_FIELD(updatedAt),
            TORAVI_FIELD(nama),      TORAVI_FIELD(kode),         TORAVI_FIELD(noTelepon),
            TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri), TORAVI_FIELD(warnaDasar),
            TORAVI_FIELD(email),     TORAVI_FIELD(namaPIC),      TORAVI_FIELD(contactPersonPIC),
            TORAVI_FIELD(NPSN),      TORAVI_FIELD(isAktif)};
    }
};

// Language record; deletedAt is typed Any while the other three members are Text.
struct Bahasa {
    using Self = Bahasa;
    Text id, bahasaResmi, negara;
    Any deletedAt;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(bahasaResmi), TORAVI_FIELD(negara),
                          TORAVI_FIELD(deletedAt)};
    }
};

// Category record, carried only by ModelBuku among the book records here.
struct Kategori {
    using Self = Kategori;
    Text id, nama;
    Time createdAt, updatedAt;
    Any deletedAt;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(nama), TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt), TORAVI_FIELD(deletedAt)};
    }
};

// The book as the catalogue entries and the borrowing answer embed it; they differ in the type
// of "keterangan" and in the publisher record.
template <class KeteranganT, class PenerbitT> struct BukuOf {
    using Self = BukuOf;
    Text id;
    Time createdAt, updatedAt;
    Text judul, sinopsis;
    Int jumlahHalaman;
    Text tahunTerbit, isbn, eIsbn, ilustrator, penulis;
    Int hargaBeli, hargaSewa;
    Text assetSampulId, assetBukuId;
    Any namaPenerbitReal;
    Bool peringatan;
    // Held in std::optional so it may have no value: for OneBuku that is std::optional<QString>,
    // for ListBuku and PinjamBuku std::optional<Json>.
    std::optional<KeteranganT> keterangan;
    Obj<Bahasa> bahasa;
    Obj<PenerbitT> penerbit;
    Obj<Promo> promo;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),   TORAVI_FIELD(judul),
                          TORAVI_FIELD(sinopsis),    TORAVI_FIELD(jumlahHalaman),
                          TORAVI_FIELD(tahunTerbit), TORAVI_FIELD(isbn),
                          TORAVI_FIELD(eIsbn),       TORAVI_FIELD(ilustrator),
                          TORAVI_FIELD(penulis),     TORAVI_FIELD(hargaBeli),
                          TORAVI_FIELD(hargaSewa),   TORAVI_FIELD(assetSampulId),
                          TORAVI_FIELD(assetBukuId), TORAVI_FIELD(namaPenerbitReal),
                          TORAVI_FIELD(peringatan),  TORAVI_FIELD(keterangan),
                          TORAVI_FIELD(bahasa),      TORAVI_FIELD(penerbit),
                          TORAVI_FIELD(promo)};
    }
};

using ListBuku = BukuOf<Json, Penerbit>;        // in a catalogue list entry
using OneBuku = BukuOf<QString, Penerbit>;      // in one library book
using PinjamBuku = BukuOf<Json, PenerbitClass>; // in a borrowing

// The book read directly from the book endpoint.
struct ModelBuku {
    using Self = ModelBuku;
    Text id;
    Time createdAt, updatedAt;
    Text judul, sinopsis;
    Int jumlahHalaman;
    Text tahunTerbit, isbn, eIsbn, ilustrator, penulis;
    Int hargaBeli, hargaSewa;
    // namaPenerbitReal is Text here but Any in BukuOf and PoinBuku, and keterangan below is Any
    // instead of a template choice.
    Text assetSampulId, assetBukuId, namaPenerbitReal;
    Bool peringatan;
    Any keterangan;
    Obj<Bahasa> bahasa;
    // Kategori appears in this record only, never in a BukuOf alias.
    Obj<Kategori> kategori;
    Obj<Penerbit> penerbit;
    Obj<Promo> promo;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),   TORAVI_FIELD(judul),
                          TORAVI_FIELD(sinopsis),    TORAVI_FIELD(jumlahHalaman),
                          TORAVI_FIELD(tahunTerbit), TORAVI_FIELD(isbn),
                          TORAVI_FIELD(eIsbn),       TORAVI_FIELD(ilustrator),
                          TORAVI_FIELD(penulis),     TORAVI_FIELD(hargaBeli),
                          TORAVI_FIELD(hargaSewa),   TORAVI_FIELD(assetSampulId),
                          TORAVI_FIELD(assetBukuId), TORAVI_FIELD(namaPenerbitReal),
                          TORAVI_FIELD(peringatan),  TORAVI_FIELD(keterangan),
                          TORAVI_FIELD(bahasa),      TORAVI_FIELD(kategori),
                          TORAVI_FIELD(penerbit),    TORAVI_FIELD(promo)};
    }
};

// The book as the reading-points status and the review embed it.
struct PoinBuku {
    using Self = PoinBuku;
    // A reduced book without timestamps, synopsis, ISBNs, illustrator, book asset, language or
    // publisher; keterangan and promo are both Any, so the promotion is not typed as a Promo.
    Text id, judul;
    Int jumlahHalaman;
    Text tahunTerbit, penulis;
    Int hargaBeli, hargaSewa;
    Text assetSampulId;
    Any namaPenerbitReal;
    Bool peringatan;
    Any keterangan, promo;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),          TORAVI_FIELD(judul),         TORAVI_FIELD(jumlahHalaman),
            TORAVI_FIELD(tahunTerbit), TORAVI_FIELD(penulis),       TORAVI_FIELD(hargaBeli),
            TORAVI_FIELD(hargaSewa),   TORAVI_FIELD(assetSampulId), TORAVI_FIELD(namaPenerbitReal),
            TORAVI_FIELD(peringatan),  TORAVI_FIELD(keterangan),    TORAVI_FIELD(promo)};
    }
};

// A member's own copy of a book.
struct BukuAnggota {
    using Self = BukuAnggota;
    // Flat layout: bahasa, namaKategori and namaPenerbit are plain Text rather than the nested
    // Bahasa, Kategori and Penerbit records.
    Text id, namaKategori, namaPenerbit, judul, sinopsis, tahunTerbit, isbn, eIsbn, bahasa, penulis,
        ilustrator, assetSampulId, assetBukuId;
    Int jumlahHalaman;
    Time createdAt, updatedAt;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),          TORAVI_FIELD(namaKategori),  TORAVI_FIELD(namaPenerbit),
            TORAVI_FIELD(judul),       TORAVI_FIELD(sinopsis),      TORAVI_FIELD(tahunTerbit),
            TORAVI_FIELD(isbn),        TORAVI_FIELD(eIsbn),         TORAVI_FIELD(bahasa),
            TORAVI_FIELD(penulis),     TORAVI_FIELD(ilustrator),    TORAVI_FIELD(assetSampulId),
            TORAVI_FIELD(assetBukuId), TORAVI_FIELD(jumlahHalaman), TORAVI_FIELD(createdAt),
            TORAVI_FIELD(updatedAt)};
    }
};

// The envelope of every paged list; only the item differs.
template <class Item> struct Page {
    using Self = Page;
    // Counters sent with every page; nextPage is an Int while previousPage is Any.
    Int totalAllData, totalData, limit, totalPage, currentPage, lastPage, nextPage;
    Any previousPage;
    // ModelAllBukuPerpustakaan and ModelKoleksi instantiate Page with their own Payload types as
    // Item.
    List<Item> payload;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(totalAllData), TORAVI_FIELD(totalData),    TORAVI_FIELD(limit),
            TORAVI_FIELD(totalPage),    TORAVI_FIELD(currentPage),  TORAVI_FIELD(lastPage),
            TORAVI_FIELD(nextPage),     TORAVI_FIELD(previousPage), TORAVI_FIELD(payload)};
    }
};

// Rental price in tokens: hundredths dropped toward zero, an absent price as 0.
inline qint64 priceInTokens(const Int &hargaSewa) {
    // value_or(0) maps an absent price to 0, and integer division truncates toward zero: 12345
    // gives 123, 99 gives 0, -150 gives -1.
    return hargaSewa.value_or(0) / 100;
}

} // namespace api::buku
