/*
 * Declares the records that the sign-in answers are read into. Each record lists its members in a
 * static fields() table; readRecord detects that table and hands the "result" object to
 * readByFields, which walks it. Nested records are held in std::optional, and callers must test
 * them before use, as readRefreshAnswer does. The same key carries different types across answers:
 * tahunBerdiri is Any, Int or Text, and "token" is a pair, an access token alone, or text. For
 * that reason the variants cannot share one struct.
 */
#pragma once

// Records of the sign-in answers. Each answer has its own user and library variant with its own
// keys and types, so each lives in its own namespace.

#include "api/record/record_types.h"

namespace api::auth {

using namespace api::fields;

using Role = NamedRole;

// Shared by both platforms in validate::Versions, so changing it changes what is read for Android
// and iOS alike.
struct Version {
    using Self = Version;
    Text updatedAt;
    Int versionCode;
    Text versionName;
    // Only members listed in this tuple are read from the answer; a member added above but left
    // out here is never filled.
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(updatedAt), TORAVI_FIELD(versionCode),
                          TORAVI_FIELD(versionName)};
    }
};

namespace signin {
// The library nested in the login user; tahunBerdiri is Any here, unlike the Int of
// change_password::Perpustakaan and the Text of validate::Perpustakaan.
struct Perpustakaan {
    using Self = Perpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon, deskripsi;
    Any tahunBerdiri;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),        TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt), TORAVI_FIELD(nama),
                          TORAVI_FIELD(kode),      TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri)};
    }
};
// Unlike reset::User, passwordUpdatedAt and both forgot-password fields are Any rather than Time
// and Text, and role, library and penerbit are added.
struct User {
    using Self = User;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    Any passwordUpdatedAt;
    Text email, nama, jenisKelamin;
    Any urlFotoProfil, tokenForgotPassword, tokenForgotPasswordExpiredAt;
    // Every record here that carries a role reads it through the same Role alias, so a change to
    // NamedRole affects all of them.
    std::optional<Role> role;
    std::optional<Perpustakaan> perpustakaan;
    Any penerbit;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt),
                          TORAVI_FIELD(role),
                          TORAVI_FIELD(perpustakaan),
                          TORAVI_FIELD(penerbit)};
    }
};
// The pair login hands out; readRefreshAnswer reuses this type for the refresh answer and accepts
// it only with both members non-empty.
struct Token {
    using Self = Token;
    Text accessToken, refreshToken;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(accessToken), TORAVI_FIELD(refreshToken)};
    }
};
} // namespace signin

// Both parts are std::optional, so a read AuthLogin can lack either the user or the token pair.
struct AuthLogin {
    using Self = AuthLogin;
    std::optional<signin::User> user;
    std::optional<signin::Token> token;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(user), TORAVI_FIELD(token)}; }
};

// The answer of "/auth/refresh": the new pair under "token".
struct RefreshAnswer {
    using Self = RefreshAnswer;
    // readRefreshAnswer treats an empty token here as an answer it cannot use.
    std::optional<signin::Token> token;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(token)}; }
};

namespace registration {
// The register answer's account carries flat roleId and perpustakaanId in place of nested role and
// library records, plus isAktif and an Int poin.
struct User {
    using Self = User;
    Text id;
    Time createdAt, updatedAt;
    Text username, email, nama, jenisKelamin, noTelepon;
    Bool isAktif;
    Text roleId, perpustakaanId;
    Int poin;
    static constexpr auto fields() {
        return std::tuple{
            TORAVI_FIELD(id),           TORAVI_FIELD(createdAt),      TORAVI_FIELD(updatedAt),
            TORAVI_FIELD(username),     TORAVI_FIELD(email),          TORAVI_FIELD(nama),
            TORAVI_FIELD(jenisKelamin), TORAVI_FIELD(noTelepon),      TORAVI_FIELD(isAktif),
            TORAVI_FIELD(roleId),       TORAVI_FIELD(perpustakaanId), TORAVI_FIELD(poin)};
    }
};
} // namespace registration

// The register answer holds nothing but the created user under "user".
struct AuthRegister {
    using Self = AuthRegister;
    std::optional<registration::User> user;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(user)}; }
};

namespace reset {
// The forgot-password user holds the reset token as Text and both its expiry and passwordUpdatedAt
// as Time; it has no role or library.
struct User {
    using Self = User;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin;
    Any urlFotoProfil;
    Text tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt)};
    }
};
} // namespace reset

// The forgot-password answer's single "user" member.
struct AuthForgot {
    using Self = AuthForgot;
    std::optional<reset::User> user;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(user)}; }
};

namespace change_password {
// The only library variant here whose tahunBerdiri is read as an Int.
struct Perpustakaan {
    using Self = Perpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon, deskripsi;
    Int tahunBerdiri;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),        TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt), TORAVI_FIELD(nama),
                          TORAVI_FIELD(kode),      TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(deskripsi), TORAVI_FIELD(tahunBerdiri)};
    }
};
// A password change returns only an access token and no refresh token, which is why signin::Token
// is not reused here.
struct Token {
    using Self = Token;
    Text accessToken;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(accessToken)}; }
};
} // namespace change_password

// The user's fields at the top level of the answer.
struct AuthChangePassword {
    using Self = AuthChangePassword;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin;
    Any urlFotoProfil;
    Text tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    // Holds the access-token-only change_password::Token, not the sign-in pair.
    std::optional<change_password::Token> token;
    std::optional<Role> role;
    std::optional<change_password::Perpustakaan> perpustakaan;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt),
                          TORAVI_FIELD(token),
                          TORAVI_FIELD(role),
                          TORAVI_FIELD(perpustakaan)};
    }
};

namespace profile {
// The profile answer's library adds warnaDasar and isAktif to the fields of the login variant.
struct Perpustakaan {
    using Self = Perpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon, deskripsi;
    Any tahunBerdiri;
    Text warnaDasar;
    Bool isAktif;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),         TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),  TORAVI_FIELD(nama),
                          TORAVI_FIELD(kode),       TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(deskripsi),  TORAVI_FIELD(tahunBerdiri),
                          TORAVI_FIELD(warnaDasar), TORAVI_FIELD(isAktif)};
    }
};
} // namespace profile

// The user's fields at the top level of the answer; "token" is the balance of in-app tokens.
struct AuthProfile {
    using Self = AuthProfile;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin;
    Any urlFotoProfil;
    Text tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    // Read as Text, not as a token record, although AuthChangePassword uses the same key for an
    // object.
    Text token;
    std::optional<Role> role;
    std::optional<profile::Perpustakaan> perpustakaan;
    Any penerbit;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt),
                          TORAVI_FIELD(token),
                          TORAVI_FIELD(role),
                          TORAVI_FIELD(perpustakaan),
                          TORAVI_FIELD(penerbit)};
    }
};

namespace validate {
// The widest library variant, with deskripsi as Any but tahunBerdiri as Text, and extra email,
// namaPIC, contactPersonPIC and nomorIndukSekolah fields.
struct Perpustakaan {
    using Self = Perpustakaan;
    Text id;
    Time createdAt, updatedAt;
    Text nama, kode, noTelepon;
    Any deskripsi;
    Text tahunBerdiri, warnaDasar, email, namaPIC, contactPersonPIC, nomorIndukSekolah;
    Bool isAktif;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(createdAt),
                          TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(kode),
                          TORAVI_FIELD(noTelepon),
                          TORAVI_FIELD(deskripsi),
                          TORAVI_FIELD(tahunBerdiri),
                          TORAVI_FIELD(warnaDasar),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(namaPIC),
                          TORAVI_FIELD(contactPersonPIC),
                          TORAVI_FIELD(nomorIndukSekolah),
                          TORAVI_FIELD(isAktif)};
    }
};
// The validate user has all of AuthProfile's fields plus noTelepon and isAktif, with its library
// read as validate::Perpustakaan.
struct User {
    using Self = User;
    Text id;
    Time createdAt, updatedAt;
    Text username;
    Time passwordUpdatedAt;
    Text email, nama, jenisKelamin, noTelepon;
    Any urlFotoProfil;
    Text tokenForgotPassword;
    Time tokenForgotPasswordExpiredAt;
    // Text, as in AuthProfile, not a token record.
    Text token;
    std::optional<Role> role;
    std::optional<Perpustakaan> perpustakaan;
    Any penerbit;
    Bool isAktif;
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
// Release info per platform, each read as a Version and each held in its own optional.
struct Versions {
    using Self = Versions;
    std::optional<Version> android, iOS;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(android), TORAVI_FIELD(iOS)}; }
};
} // namespace validate

// Validation returns the current user together with the app versions, each held in its own
// optional.
struct AuthValidate {
    using Self = AuthValidate;
    std::optional<validate::User> user;
    std::optional<validate::Versions> version;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(user), TORAVI_FIELD(version)}; }
};

} // namespace api::auth
