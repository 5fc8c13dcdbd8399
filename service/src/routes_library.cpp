/*
 * Serves library lookups and the member's access-right routes: default banners, a library by its
 * code, the libraries the member may use, and reading or moving the member's current library.
 * Access records share one shape built from accessId, accessUser and rec::library.
 * users.last_perpustakaan_id holds the last chosen library and is written by setDefaultAccess and
 * changeAccess. changeAccess also moves the current sesi row to the new library, once
 * requireLibraryAccess passes.
 */
#include "access.h"
#include "http.h"
#include "records.h"
#include "routes.h"

#include <algorithm>

namespace svc {

namespace {

// Returns empty when s is all blanks, since find_first_not_of then gives npos. Otherwise e is at
// or after b, so e - b + 1 is the length: "  ab\n" gives b 2, e 3 and "ab".
std::string trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

json defaultBanners(Ctx &ctx) {
    json list = json::array();
    auto s = ctx.db.query("SELECT asset_id FROM banner_default ORDER BY urutan");
    while (s.step()) {
        // Asset references that come back null are left out, so totalData counts only the banners
        // actually listed.
        json ref = rec::assetRef(ctx.db, s.text(0), true);
        if (!ref.is_null())
            list.push_back(ref);
    }
    return {{"totalData", static_cast<std::int64_t>(list.size())}, {"listBanner", list}};
}

json libraryByCode(Ctx &ctx) {
    // The code is trimmed and matched with SQLite NOCASE, so " abc " finds a library whose kode is
    // ABC, for ASCII letters.
    const std::string kode = trim(ctx.param(1));
    if (kode.empty() || kode.size() > 100)
        throw ApiError(404, "Perpustakaan dengan kode tersebut tidak ditemukan");
    const auto id =
        ctx.db.scalarText("SELECT id FROM perpustakaan WHERE kode = ? COLLATE NOCASE", kode);
    if (!id)
        throw ApiError(404, "Perpustakaan dengan kode tersebut tidak ditemukan");
    return rec::library(ctx.db, *id);
}

json accessUser(Ctx &ctx) {
    return rec::user(ctx.db, ctx.member().userId, ctx.member().perpustakaanId,
                     {rec::Balance::Integer, false});
}

// Gives an empty string when the member has no hak_akses row for the library, so records always
// carry an id field.
std::string accessId(Ctx &ctx, const std::string &libId) {
    return ctx.db
        .scalarText("SELECT id FROM hak_akses WHERE user_id = ? AND perpustakaan_id = ?",
                    ctx.member().userId, libId)
        .value_or("");
}

json allAccess(Ctx &ctx) {
    const Member &m = ctx.member();
    json list = json::array();
    auto s = ctx.db.query("SELECT h.id, h.perpustakaan_id, h.hak_akses, p.is_aktif "
                          "FROM hak_akses h JOIN perpustakaan p ON p.id = h.perpustakaan_id "
                          "WHERE h.user_id = ? ORDER BY h.urutan, p.nama",
                          m.userId);
    while (s.step()) {
        // hakAkses is true only when the right itself and the library's is_aktif are both set.
        // Inactive libraries still appear in the list.
        list.push_back({{"id", s.text(0)},
                        {"perpustakaan", rec::library(ctx.db, s.text(1))},
                        {"hakAkses", s.boolean(2) && s.boolean(3)}});
    }
    return {{"user", accessUser(ctx)}, {"listAccess", list}};
}

json lastAccess(Ctx &ctx) {
    const Member &m = ctx.member();
    // Falls back to the library of the current sign-in when the query yields no value.
    const std::string last =
        ctx.db.scalarText("SELECT last_perpustakaan_id FROM users WHERE id = ?", m.userId)
            .value_or(m.perpustakaanId);
    return {{"id", accessId(ctx, last)}, {"user", accessUser(ctx)}, {"perpustakaanId", last}};
}

// hakAkses is fixed to true. Both callers reach this only after requireLibraryAccess passed or
// after the library was picked among usable ones.
json accessRecord(Ctx &ctx, const std::string &libId) {
    return {{"id", accessId(ctx, libId)},
            {"user", accessUser(ctx)},
            {"perpustakaan", rec::library(ctx.db, libId)},
            {"hakAkses", true}};
}

json checkAccess(Ctx &ctx) {
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    return accessRecord(ctx, libId);
}

json setDefaultAccess(Ctx &ctx) {
    const Member &m = ctx.member();
    // The default is the library of the current sign-in when it is still usable, otherwise the
    // member's first usable library.
    std::optional<std::string> target;
    // The comparison is 1 for the sign-in library and 0 for others, so sorting it descending puts
    // that library first and urutan orders the rest. Only rows with the right set and an active
    // library qualify.
    auto s = ctx.db.query("SELECT h.perpustakaan_id FROM hak_akses h "
                          "JOIN perpustakaan p ON p.id = h.perpustakaan_id "
                          "WHERE h.user_id = ? AND h.hak_akses = 1 AND p.is_aktif = 1 "
                          "ORDER BY (h.perpustakaan_id = ?) DESC, h.urutan",
                          m.userId, m.perpustakaanId);
    if (s.step())
        target = s.text(0);
    // No usable library at all answers 403, and the user row is left unchanged.
    if (!target)
        throw ApiError(403, "Anda tidak memiliki hak akses ke perpustakaan mana pun");
    ctx.db.run("UPDATE users SET last_perpustakaan_id = ? WHERE id = ?", *target, m.userId);
    return accessRecord(ctx, *target);
}

json changeAccess(Ctx &ctx) {
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    const Member &m = ctx.member();
    // The session and the user row are both updated, so the switch applies to this sign-in and is
    // what lastAccess reports afterwards.
    ctx.db.run("UPDATE sesi SET perpustakaan_id = ? WHERE id = ?", libId, m.sessionId);
    ctx.db.run("UPDATE users SET last_perpustakaan_id = ? WHERE id = ?", libId, m.userId);
    // The user record is built for libId, not m.perpustakaanId, since m was read before the
    // session was moved.
    return {{"id", accessId(ctx, libId)},
            {"user", rec::user(ctx.db, m.userId, libId, {rec::Balance::Integer, false})},
            {"perpustakaanId", libId}};
}

} // namespace

void registerLibraryRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/perpustakaan/default/banner", defaultBanners);
    // (.+) would also match "default/banner", which is registered first.
    route(svr, app, Method::Get, "/perpustakaan/(.+)", libraryByCode);
    route(svr, app, Method::Get, "/hak-akses/all-access", allAccess);
    route(svr, app, Method::Get, "/hak-akses/last-access", lastAccess);
    route(svr, app, Method::Post, "/hak-akses/check-access-right/(.*)", checkAccess);
    route(svr, app, Method::Post, "/hak-akses/set-default-access-right", setDefaultAccess);
    route(svr, app, Method::Post, "/hak-akses/change-access/(.*)", changeAccess);
}

} // namespace svc
