/*
 * Declares the records of borrowing and renting answers. One template, UserOf, describes the
 * member both carry, with four type parameters for the keys whose JSON types differ. pinjam and
 * sewa instantiate that template, and ModelPinjam and ModelSewa embed the resulting member next to
 * the book and the dates.
 */
#pragma once

#include "api/buku/buku_model.h"
#include "api/buku_perpustakaan/buku_perpustakaan_model.h"

namespace api::transaksi {

using namespace api::fields;

using Role = NamedRole;

// The borrowing member and the renting member differ in the types of a few keys.
template <class PwT, class ForgotT, class ForgotAtT, class PerpustakaanT> struct UserOf {
    using Self = UserOf;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    // The parameter picks the codec: with Json the key is kept as received, and with QDateTime it
    // must be an ISO-8601 text or the whole read fails.
    std::optional<PwT> passwordUpdatedAt;
    Text email, nama, jenisKelamin, noTelepon;
    Any urlFotoProfil;
    std::optional<ForgotT> tokenForgotPassword;
    std::optional<ForgotAtT> tokenForgotPasswordExpiredAt;
    Text token;
    Obj<Role> role;
    // The key is read as a nested object through Codec<R>, so PerpustakaanT must be a type with
    // fields().
    Obj<PerpustakaanT> perpustakaan;
    Any penerbit;
    Bool isAktif;
    // This order is also the key order that writeRecord emits.
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt),
                          TORAVI_FIELD(token),
                          TORAVI_FIELD(role),
                          TORAVI_FIELD(perpustakaan),
                          TORAVI_FIELD(penerbit),
                          TORAVI_FIELD(isAktif)};
    }
};

namespace pinjam {
using User = UserOf<Json, Json, Json, buku::PenerbitClass>;
using BukuPerpustPerpustakaan = buku_perpustakaan::Perpustakaan;
using BukuPerpust =
    buku_perpustakaan::BukuPerpustakaanOf<BukuPerpustPerpustakaan, buku::PinjamBuku>;
} // namespace pinjam

// In the borrowing answer, the member's password and token-date keys are kept as raw JSON, because
// pinjam::User instantiates them with Json.
struct ModelPinjam {
    using Self = ModelPinjam;
    Text id;
    Time createdAt, updatedAt, tanggalPinjam, tanggalKembali;
    Obj<pinjam::User> user;
    Obj<pinjam::BukuPerpust> bukuPerpust;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(tanggalPinjam),
                          TORAVI_FIELD(tanggalKembali),
                          TORAVI_FIELD(user),
                          TORAVI_FIELD(bukuPerpust)};
    }
};

namespace sewa {
// The renting member's library has the keys of the borrowing member's.
using Perpustakaan = buku::PenerbitClass;
using User = UserOf<QDateTime, QString, QDateTime, Perpustakaan>;
} // namespace sewa

// The renting member uses QDateTime and QString for those keys. A renting answer whose
// passwordUpdatedAt is a number therefore fails to read, where a borrowing answer would keep it.
struct ModelSewa {
    using Self = ModelSewa;
    Text id;
    Time createdAt, updatedAt;
    // Int accepts only JSON integers, so a fractional price fails the read.
    Int hargaSewa;
    Time tanggalSewa, tanggalHabisSewa;
    Obj<sewa::User> user;
    Obj<buku::BukuAnggota> bukuAnggota;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),   TORAVI_FIELD(hargaSewa),
                          TORAVI_FIELD(tanggalSewa), TORAVI_FIELD(tanggalHabisSewa),
                          TORAVI_FIELD(user),        TORAVI_FIELD(bukuAnggota)};
    }
};

} // namespace api::transaksi
