/*
 * Declares the records the access-right requests answer with: a user with its role and profile, a
 * reduced library, and one access entry per library. ModelAllAccess pairs the user with every
 * entry, the last-access and change answers pair it with a library id, and the check answer with a
 * library record and its hakAkses flag. UserOf varies only in the type of token, which is Json for
 * User and qint64 in the change answer.
 */
#pragma once

#include "api/record/record_types.h"

// Records of the access-right answers. The five answers share their shapes except that the
// change answer's user carries an integer "token"; each answer still gets its own names.
namespace api::hak_akses {

using namespace api::fields;

struct Role {
    using Self = Role;
    // Empty field list, so a role in an answer contributes no members to the record.
    static constexpr auto fields() { return std::tuple{}; }
};

struct Profil {
    using Self = Profil;
    Text id;
    Time createdAt, updatedAt;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt)};
    }
};

// The reduced library of the access answers.
struct Perpustakaan {
    using Self = Perpustakaan;
    // Unlike the book-side library records, deskripsi here is Text, not Any.
    Text id, nama, kode, noTelepon, deskripsi, tahunBerdiri, warnaDasar, email, NPSN;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),         TORAVI_FIELD(nama),      TORAVI_FIELD(kode),
            TORAVI_FIELD(noTelepon),  TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri),
            TORAVI_FIELD(warnaDasar), TORAVI_FIELD(email),     TORAVI_FIELD(NPSN)};
    }
};

template <class TokenT> struct UserOf {
    using Self = UserOf;
    Text id, username;
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin, noTelepon, urlFotoProfil, tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    // Optional so that the token may be missing from a user whichever TokenT is chosen.
    std::optional<TokenT> token;
    Obj<Role> role;
    Obj<Profil> profil;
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
                          TORAVI_FIELD(role),
                          TORAVI_FIELD(profil),
                          TORAVI_FIELD(isAktif)};
    }
};

using User = UserOf<Json>;

struct Access {
    using Self = Access;
    Text id;
    Obj<Perpustakaan> perpustakaan;
    Bool hakAkses;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(perpustakaan), TORAVI_FIELD(hakAkses)};
    }
};

struct ModelAllAccess {
    using Self = ModelAllAccess;
    Obj<User> user;
    // One Access per entry of the answer, each naming a library and its hakAkses.
    List<Access> listAccess;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(user), TORAVI_FIELD(listAccess)};
    }
};

// Shares its members with ModelChangeAccess except for the type of the user's token.
struct ModelLastAccess {
    using Self = ModelLastAccess;
    Text id;
    Obj<User> user;
    Text perpustakaanId;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(user), TORAVI_FIELD(perpustakaanId)};
    }
};

struct ModelChangeAccess {
    using Self = ModelChangeAccess;
    Text id;
    // The only record built on UserOf<qint64>, so this user's token is read as a 64-bit integer.
    Obj<UserOf<qint64>> user;
    Text perpustakaanId;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(user), TORAVI_FIELD(perpustakaanId)};
    }
};

struct ModelCheckAccess {
    using Self = ModelCheckAccess;
    Text id;
    Obj<User> user;
    Obj<Perpustakaan> perpustakaan;
    Bool hakAkses;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id), TORAVI_FIELD(user), TORAVI_FIELD(perpustakaan),
                          TORAVI_FIELD(hakAkses)};
    }
};

// Setting the default answers with the keys of a check.
using ModelSetDefaultAccessRight = ModelCheckAccess;

} // namespace api::hak_akses
