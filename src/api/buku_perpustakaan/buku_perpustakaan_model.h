/*
 * Declares the library-book records: the Payload entries of a catalogue page and the one-entry
 * record BukuPerpustakaanOf with its reduced library and catalogue records. Both reuse the book
 * layout from api::buku, Payload through ListBuku and BukuPerpustakaan through OneBuku, and the
 * catalogue page is buku::Page<Payload>. visibleEntries filters a page's entries for display.
 */
#pragma once

#include "api/buku/buku_model.h"

namespace api::buku_perpustakaan {

using namespace api::fields;

// One entry of a catalogue page.
struct Payload {
    using Self = Payload;
    Text id;
    Time createdAt, updatedAt;
    // Book embedded as ListBuku, so its keterangan is Json and its publisher a Penerbit.
    Obj<buku::ListBuku> buku;
    Int jumlahSoftCopy, jumlahSiapPinjam;
    Text bukuId;
    Bool isPin, isVisible;
    // Typed Any here, whereas the one-entry record reads it as a KatalogBukuPerpustakaan.
    Any katalogBukuPerpustakaan;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(buku),
                          TORAVI_FIELD(jumlahSoftCopy),
                          TORAVI_FIELD(jumlahSiapPinjam),
                          TORAVI_FIELD(bukuId),
                          TORAVI_FIELD(isPin),
                          TORAVI_FIELD(isVisible),
                          TORAVI_FIELD(katalogBukuPerpustakaan)};
    }
};

using ModelAllBukuPerpustakaan = buku::Page<Payload>;

// The reduced library of one library book.
struct Perpustakaan {
    using Self = Perpustakaan;
    // Lacks the timestamps, PIC contacts and isAktif that PenerbitClass has; deskripsi stays Any.
    Text id, nama, kode, noTelepon;
    Any deskripsi;
    Text tahunBerdiri, warnaDasar, email, NPSN;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),         TORAVI_FIELD(nama),      TORAVI_FIELD(kode),
            TORAVI_FIELD(noTelepon),  TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri),
            TORAVI_FIELD(warnaDasar), TORAVI_FIELD(email),     TORAVI_FIELD(NPSN)};
    }
};

struct KatalogBukuPerpustakaan {
    using Self = KatalogBukuPerpustakaan;
    Text id, nama;
    Int urutanDitampilkan;
    Any deletedAt;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(nama), TORAVI_FIELD(urutanDitampilkan),
                          TORAVI_FIELD(deletedAt)};
    }
};

// One library book, from the one-entry endpoint.
template <class PerpustakaanT, class BukuT> struct BukuPerpustakaanOf {
    using Self = BukuPerpustakaanOf;
    Text id;
    Time createdAt, updatedAt;
    // The BukuPerpustakaan alias fixes PerpustakaanT to Perpustakaan and BukuT to OneBuku.
    Obj<PerpustakaanT> perpustakaan;
    Obj<BukuT> buku;
    Int jumlahSoftCopy, jumlahSiapPinjam;
    Text bukuId;
    Bool isPin, isVisible;
    Obj<KatalogBukuPerpustakaan> katalogBukuPerpustakaan;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(perpustakaan),
                          TORAVI_FIELD(buku),
                          TORAVI_FIELD(jumlahSoftCopy),
                          TORAVI_FIELD(jumlahSiapPinjam),
                          TORAVI_FIELD(bukuId),
                          TORAVI_FIELD(isPin),
                          TORAVI_FIELD(isVisible),
                          TORAVI_FIELD(katalogBukuPerpustakaan)};
    }
};

using BukuPerpustakaan = BukuPerpustakaanOf<Perpustakaan, buku::OneBuku>;

// Lists show only the entries meant for members, in server order.
inline QList<Payload> visibleEntries(const QList<Payload> &entries) {
    // An entry without isVisible counts as hidden: of entries with true, absent and false, only
    // the first is kept, and kept entries stay in their input order.
    QList<Payload> out;
    for (const auto &e : entries)
        if (e.isVisible.value_or(false))
            out.append(e);
    return out;
}

} // namespace api::buku_perpustakaan
