/*
 * Handles the signed-in member's library access rights: listing them, naming the library last
 * used, checking one, choosing a default and switching the session to another library. accessUser
 * and accessId shape the parts the responses share, and accessRecord joins them with the library
 * record. The routes that act on a library from the path run requireLibraryAccess before anything
 * else. changeAccess rewrites both the session row and the user's remembered library, while
 * setDefaultAccess rewrites only the remembered one.
 */
#include "core/access.h"
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

namespace svc {

namespace {

// Builds the user record for the session's library, with the balance given as an integer.
json accessUser(Ctx &ctx) {
    return rec::user(ctx.db, ctx.member().userId, ctx.member().perpustakaanId,
                     {rec::Balance::Integer, false});
}

// Gives an empty string rather than null when the member has no hak_akses row for that library.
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
        list.push_back({{"id", s.text(0)},
                        {"perpustakaan", rec::library(ctx.db, s.text(1))},
                        {"hakAkses", s.boolean(2) && s.boolean(3)}});
    }
    return {{"user", accessUser(ctx)}, {"listAccess", list}};
}

json lastAccess(Ctx &ctx) {
    const Member &m = ctx.member();
    // When the query yields no value, the session's library stands in for the remembered one.
    const std::string last =
        ctx.db.scalarText("SELECT last_perpustakaan_id FROM users WHERE id = ?", m.userId)
            .value_or(m.perpustakaanId);
    return {{"id", accessId(ctx, last)}, {"user", accessUser(ctx)}, {"perpustakaanId", last}};
}

// hakAkses is fixed to true, so this must only be reached once the library has been confirmed or
// picked from usable rights.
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
    // Sorting on the equality puts the session's library first when it has a usable right;
    // otherwise the lowest urutan wins. Example: usable rights on A (urutan 2) and B (urutan 1),
    // session on A gives A, session on C gives B.
    auto s = ctx.db.query("SELECT h.perpustakaan_id FROM hak_akses h "
                          "JOIN perpustakaan p ON p.id = h.perpustakaan_id "
                          "WHERE h.user_id = ? AND h.hak_akses = 1 AND p.is_aktif = 1 "
                          "ORDER BY (h.perpustakaan_id = ?) DESC, h.urutan",
                          m.userId, m.perpustakaanId);
    if (s.step())
        target = s.text(0);
    // With no usable right anywhere the request ends in 403 and last_perpustakaan_id is left
    // untouched.
    if (!target)
        throw ApiError(403, "Anda tidak memiliki hak akses ke perpustakaan mana pun");
    ctx.db.run("UPDATE users SET last_perpustakaan_id = ? WHERE id = ?", *target, m.userId);
    return accessRecord(ctx, *target);
}

json changeAccess(Ctx &ctx) {
    const std::string libId = ctx.param(1);
    // Checking before both updates keeps the session and the user from pointing at a library the
    // member cannot use.
    requireLibraryAccess(ctx, libId);
    const Member &m = ctx.member();
    ctx.db.run("UPDATE sesi SET perpustakaan_id = ? WHERE id = ?", libId, m.sessionId);
    ctx.db.run("UPDATE users SET last_perpustakaan_id = ? WHERE id = ?", libId, m.userId);
    return {{"id", accessId(ctx, libId)},
            {"user", rec::user(ctx.db, m.userId, libId, {rec::Balance::Integer, false})},
            {"perpustakaanId", libId}};
}

} // namespace

void registerHakAksesRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/hak-akses/all-access", allAccess);
    route(svr, app, Method::Get, "/hak-akses/last-access", lastAccess);
    route(svr, app, Method::Post, "/hak-akses/check-access-right/(.*)", checkAccess);
    route(svr, app, Method::Post, "/hak-akses/set-default-access-right", setDefaultAccess);
    route(svr, app, Method::Post, "/hak-akses/change-access/(.*)", changeAccess);
}

} // namespace svc
