/*
 * Declares the records the server returns for reading points: a book's reading status with
 * per-page details, and a review with its member and book. Each struct lists its members through
 * TORAVI_FIELD, so the generic reader fills them by key and leaves absent or null keys empty.
 */
#pragma once

#include "api/buku/buku_model.h"

namespace api::poin_membaca {

using namespace api::fields;

// One page's reading record.
struct Detail {
    using Self = Detail;
    Int halaman;
    // Each element must be a JSON integer, because Codec<qint64> accepts only integers; a
    // fractional element fails the whole read.
    List<qint64> durasi;
    Int totalDurasi;
    Bool statusHalaman;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(halaman), TORAVI_FIELD(durasi), TORAVI_FIELD(totalDurasi),
                          TORAVI_FIELD(statusHalaman)};
    }
};

struct StatusPoinMembaca {
    using Self = StatusPoinMembaca;
    Obj<buku::PoinBuku> buku;
    Real persentaseBacaBuku; // the server may send 85 or 85.5
    Int totalHalaman;
    // Page numbers. An absent or null key reads as an empty list, so an empty list cannot tell "no
    // pages" from "no key".
    List<qint64> halamanDibaca;
    Int jmlHalamanDibaca;
    List<qint64> halamanBelumDibaca;
    Int jmlHalamanBelumDibaca;
    // Each element is read as a Detail object, and any element that is not an object fails the
    // whole read.
    List<Detail> detail;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(buku),
                          TORAVI_FIELD(persentaseBacaBuku),
                          TORAVI_FIELD(totalHalaman),
                          TORAVI_FIELD(halamanDibaca),
                          TORAVI_FIELD(jmlHalamanDibaca),
                          TORAVI_FIELD(halamanBelumDibaca),
                          TORAVI_FIELD(jmlHalamanBelumDibaca),
                          TORAVI_FIELD(detail)};
    }
};

struct User {
    using Self = User;
    Text id, username;
    // A Time field must hold an ISO-8601 text or be absent or null; any other text fails the read.
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin, noTelepon;
    Any urlFotoProfil;
    Text tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    Text token;
    Bool isAktif;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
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
                          TORAVI_FIELD(isAktif)};
    }
};

struct ResensiPoinMembaca {
    using Self = ResensiPoinMembaca;
    Obj<User> user;
    Obj<buku::PoinBuku> buku;
    // Kept as received, whatever JSON type the server sends.
    Any resensi;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(user), TORAVI_FIELD(buku), TORAVI_FIELD(resensi)};
    }
};

} // namespace api::poin_membaca
