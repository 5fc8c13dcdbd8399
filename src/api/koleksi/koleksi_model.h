/*
 * Declares the member's collection page: buku::Page of Payload entries, each embedding the
 * member's own BukuAnggota copy.
 */
#pragma once

#include "api/buku/buku_model.h"

namespace api::koleksi {

using namespace api::fields;

// One book the member holds: borrowed ("Pinjam"), rented ("Sewa") or bought ("Beli").
struct Payload {
    using Self = Payload;
    Text id;
    Time createdAt, updatedAt;
    // harga is Text here, whereas the book records hold prices as Int; waktuHabis is a Time.
    Text tipe, harga;
    Time waktuHabis;
    Obj<buku::BukuAnggota> bukuAnggota;
    Text bukuId;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),   TORAVI_FIELD(tipe),
                          TORAVI_FIELD(harga),       TORAVI_FIELD(waktuHabis),
                          TORAVI_FIELD(bukuAnggota), TORAVI_FIELD(bukuId)};
    }
};

using ModelKoleksi = buku::Page<Payload>;
using BukuAnggota = buku::BukuAnggota;

} // namespace api::koleksi
