/*
 * Issues and checks bearer sessions. openSession stores two fresh random tokens by hash only, with
 * expiry times in milliseconds. authenticate hashes the presented token, finds the session row by
 * that hash and returns the member behind it. checkMemberUsable holds the refusals that apply
 * whatever the token's age: a missing user, a password changed after issue, an inactive account or
 * library, and a withdrawn right.
 */
#include "core/session.h"

#include "core/util.h"

#include <sodium.h>

namespace svc {

// 32 random bytes give 64 hex characters; the token goes only to the client, and the database
// keeps tokenHash of it.
std::string newOpaqueToken() {
    unsigned char b[32];
    randombytes_buf(b, sizeof b);
    return toHex(b, sizeof b);
}

// Unkeyed BLAKE2b with a 32-byte digest, hex-encoded, so a presented token always hashes to the
// same value that openSession stored, which lets the lookup be an equality match.
std::string tokenHash(const std::string &token) {
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(token.data()),
                       token.size(), nullptr, 0);
    return toHex(h, sizeof h);
}

// The TTLs are multiplied by 1000 because nowMs counts milliseconds: an accessTtl of 900 gives
// access_expires = now + 900000. issued_at keeps now so checkMemberUsable can compare it with a
// later password change.
TokenPair openSession(App &app, const std::string &userId, const std::string &perpustakaanId) {
    TokenPair pair{newOpaqueToken(), newOpaqueToken()};
    const auto now = nowMs();
    app.db->run("INSERT INTO sesi(id, user_id, perpustakaan_id, access_hash, access_expires, "
                "refresh_hash, refresh_expires, issued_at, created_at) VALUES(?,?,?,?,?,?,?,?,?)",
                newId(), userId, perpustakaanId, tokenHash(pair.accessToken),
                now + app.opts.accessTtl * 1000, tokenHash(pair.refreshToken),
                now + app.opts.refreshTtl * 1000, now, now);
    return pair;
}

// Gives an empty string when the header is absent, has nothing after "Bearer ", lacks that exact
// case-sensitive prefix, or carries the literal text "null" or "undefined"; callers treat empty as
// no token.
static std::string bearer(const httplib::Request &req) {
    const std::string h = req.get_header_value("Authorization");
    static const std::string prefix = "Bearer ";
    if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string t = h.substr(prefix.size());
    if (t == "null" || t == "undefined")
        return {};
    return t;
}

void checkMemberUsable(App &app, const std::string &userId, const std::string &perpustakaanId,
                       std::int64_t issuedAt) {
    auto u = app.db->query("SELECT password_updated_at, is_aktif FROM users WHERE id = ?", userId);
    if (!u.step())
        throw ApiError(401, msg::kLoginOver);
    // A session issued before password_updated_at predates the latest password change.
    if (issuedAt < u.integer(0))
        throw ApiError(401, msg::kPasswordChanged);
    if (!u.boolean(1))
        throw ApiError(401, "Akun Anda tidak aktif. Waktu login sudah habis, hubungi pustakawan");
    // A missing library row (no value) is refused the same way as an inactive one.
    const auto active =
        app.db->scalarInt("SELECT is_aktif FROM perpustakaan WHERE id = ?", perpustakaanId);
    if (!active || *active == 0)
        throw ApiError(401, msg::kLibraryInactive);
    // The member needs a nonzero right for this exact library; a right to another library does not
    // count.
    const auto right = app.db->scalarInt(
        "SELECT hak_akses FROM hak_akses WHERE user_id = ? AND perpustakaan_id = ?", userId,
        perpustakaanId);
    if (!right || *right == 0)
        throw ApiError(401, msg::kRightWithdrawn);
}

Member authenticate(App &app, const httplib::Request &req) {
    const std::string token = bearer(req);
    if (token.empty())
        throw ApiError(401, msg::kNoToken);
    auto s = app.db->query("SELECT id, user_id, perpustakaan_id, access_expires, issued_at "
                           "FROM sesi WHERE access_hash = ?",
                           tokenHash(token));
    if (!s.step())
        throw ApiError(401, msg::kLoginOver);
    Member m{s.text(1), s.text(0), s.text(2)};
    const auto expires = s.integer(3);
    const auto issued = s.integer(4);
    // A password change ends the sign-in even when the token has also expired meanwhile, so the
    // client is sent to sign in instead of trying a refresh that cannot succeed.
    checkMemberUsable(app, m.userId, m.perpustakaanId, issued);
    // Expiry is checked only after the checks above, so their more specific messages win.
    if (nowMs() >= expires)
        throw ApiError(401, msg::kAccessExpired);
    return m;
}

} // namespace svc
