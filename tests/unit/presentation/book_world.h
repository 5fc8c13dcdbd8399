#pragma once

// The book screen's world on the loopback server: one catalogue entry, fetched again by its id,
// the collection check, borrowing, renting and the member's profile.

#include "shared/record_argument.h"
#include "tst_home_world.h"

namespace book_test {

using namespace home_test;

inline const QByteArray kOneEntry = "/buku-perpustakaan/bp-1";
inline const QByteArray kCollectionCheck = "/koleksi/check/b-1";
inline const QByteArray kPinjam = "/pinjam";
inline const QByteArray kSewa = "/sewa";
inline const QByteArray kProfile = "/auth/profile";

// The entry the screen is opened with, as a list hands it over.
inline QVariantMap argument(const std::string &id = "bp-1", const std::string &bukuId = "b-1") {
    Json buku = {{"id", bukuId}, {"judul", "Laskar Ilmu"}};
    if (bukuId.empty())
        buku.erase("id");
    Json e = {{"id", id}, {"buku", buku}, {"jumlahSiapPinjam", 3}, {"isVisible", true}};
    if (id.empty())
        e.erase("id");
    return RecordArgument::toMap(e);
}

// The library book as the one-entry endpoint sends it.
inline Json oneEntry(int siapPinjam = 3, const Json &hargaSewa = 1500, bool cover = true) {
    Json buku = {{"id", "b-1"},
                 {"judul", "Laskar Ilmu"},
                 {"penulis", "Sari Dewi"},
                 {"sinopsis", "Sebuah kisah."},
                 {"jumlahHalaman", 120},
                 {"tahunTerbit", "2021"},
                 {"isbn", "978-1"},
                 {"namaPenerbitReal", "Penerbit Nyata"},
                 {"bahasa", {{"id", "id"}, {"bahasaResmi", "Indonesia"}}},
                 {"penerbit", {{"id", "p1"}, {"nama", "Penerbit Satu"}}}};
    if (!hargaSewa.is_null())
        buku["hargaSewa"] = hargaSewa;
    if (cover)
        buku["assetSampulId"] = "cov-1";
    Json e = {{"id", "bp-1"}, {"buku", buku}, {"bukuId", "b-1"}, {"isVisible", true}};
    if (siapPinjam >= 0)
        e["jumlahSiapPinjam"] = siapPinjam;
    return e;
}

inline void scriptBook(ScriptServer &server) {
    server.on(kOneEntry, result(oneEntry()));
    server.on(kCollectionCheck, message(404, "Buku tidak ada di koleksi"));
    server.on(kPinjam, Reply::json(201, {{"result", {{"id", "pj-1"}}}}));
    server.on(kSewa, Reply::json(201, {{"result", {{"id", "sw-1"}}}}));
    server.on(kProfile, result({{"id", "u-1"}, {"nama", "Siswa"}, {"token", "150.00"}}));
}

} // namespace book_test
