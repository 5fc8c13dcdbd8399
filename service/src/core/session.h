#pragma once

#include "core/app.h"

#include <httplib.h>

#include <string>

namespace svc {

// Opaque bearer tokens: random bytes as hex; only their keyed-free BLAKE2b hash is stored.
[[nodiscard]] std::string newOpaqueToken();
[[nodiscard]] std::string tokenHash(const std::string &token);

struct TokenPair {
    std::string accessToken;
    std::string refreshToken;
};

// Opens a session for the member in the given library. Needs the db lock.
TokenPair openSession(App &app, const std::string &userId, const std::string &perpustakaanId);

struct Member {
    std::string userId;
    std::string sessionId;
    std::string perpustakaanId; // the library the member is currently working in
};

// The member behind the bearer token, or an ApiError with the message the client acts on.
// Needs the db lock.
[[nodiscard]] Member authenticate(App &app, const httplib::Request &req);

// Reasons a session can no longer be used; shared by authenticate() and the refresh. A session
// belongs to one library: it ends when that library is switched off or the member's right to it
// is withdrawn.
void checkMemberUsable(App &app, const std::string &userId, const std::string &perpustakaanId,
                       std::int64_t issuedAt);

namespace msg {
inline constexpr const char *kAccessExpired = "Akses token expired";
inline constexpr const char *kLoginOver = "Waktu login sudah habis, silakan login kembali";
inline constexpr const char *kPasswordChanged =
    "Anda telah mengubah password, silakan login kembali dengan password baru";
inline constexpr const char *kLibraryInactive =
    "Perpustakaan tidak aktif, silakan hubungi pihak perpustakaan";
inline constexpr const char *kRightWithdrawn =
    "Hak akses Anda ke perpustakaan ini sudah dicabut. Waktu login sudah habis, silakan login "
    "kembali";
inline constexpr const char *kNoToken = "Token akses tidak ditemukan, silakan login kembali";
} // namespace msg

} // namespace svc
