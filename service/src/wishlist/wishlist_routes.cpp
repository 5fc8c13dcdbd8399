/*
 * Serves the member's wishlist: listing it per library, adding an entry and removing one. Add and
 * remove both take bukuPerpustakaanId from the body through wishlistTarget, which answers 404 for
 * an unknown entry and checks access to the entry's library. Both listing and adding render
 * through wishlistEntry, so an added entry and a listed one have the same shape.
 */
#include "core/access.h"
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

namespace svc {

namespace {

// A missing row yields JSON null instead of an error.
json wishlistEntry(Ctx &ctx, const std::string &id) {
    auto s = ctx.db.query(
        "SELECT id, created_at, updated_at, buku_perpustakaan_id FROM wishlist WHERE id = ?", id);
    if (!s.step())
        return nullptr;
    return {{"id", s.text(0)},
            {"createdAt", isoUtc(s.integer(1))},
            {"updatedAt", isoUtc(s.integer(2))},
            {"bukuPerpustakaan", rec::entry(ctx.db, s.text(3), false)}};
}

json listWishlist(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    json list = json::array();
    // The join limits the list to entries of the library in the path. Rows come newest first, with
    // the id as tie-breaker.
    auto s = ctx.db.query("SELECT w.id FROM wishlist w "
                          "JOIN buku_perpustakaan bp ON bp.id = w.buku_perpustakaan_id "
                          "WHERE w.user_id = ? AND bp.perpustakaan_id = ? "
                          "ORDER BY w.created_at DESC, w.id",
                          m.userId, libId);
    while (s.step())
        list.push_back(wishlistEntry(ctx, s.text(0)));
    return {{"listWishlist", list}};
}

std::string wishlistTarget(Ctx &ctx) {
    const json body = ctx.body();
    const std::string bpId = requireText(body, "bukuPerpustakaanId", 100);
    const auto lib =
        ctx.db.scalarText("SELECT perpustakaan_id FROM buku_perpustakaan WHERE id = ?", bpId);
    if (!lib)
        throw ApiError(404, "Buku tidak ditemukan di perpustakaan");
    requireLibraryAccess(ctx, *lib);
    return bpId;
}

json addWishlist(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string bpId = wishlistTarget(ctx);
    // An entry already on the member's list answers 400 instead of inserting a second row.
    if (ctx.db.scalarInt("SELECT 1 FROM wishlist WHERE user_id = ? AND buku_perpustakaan_id = ?",
                         m.userId, bpId))
        throw ApiError(400, "Buku sudah ada di wishlist Anda");
    const auto now = nowMs();
    const std::string id = newId();
    ctx.db.run("INSERT INTO wishlist(id, user_id, buku_perpustakaan_id, created_at, updated_at) "
               "VALUES(?,?,?,?,?)",
               id, m.userId, bpId, now, now);
    return wishlistEntry(ctx, id);
}

json removeWishlist(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string bpId = wishlistTarget(ctx);
    // Zero rows removed means the entry was not on the member's list, answered as 404.
    if (ctx.db.run("DELETE FROM wishlist WHERE user_id = ? AND buku_perpustakaan_id = ?", m.userId,
                   bpId) == 0)
        throw ApiError(404, "Buku tidak ada di wishlist Anda");
    return json::object();
}

} // namespace

void registerWishlistRoutes(httplib::Server &svr, App &app) {
    // The list route captures a single, possibly empty, path segment as the library id.
    route(svr, app, Method::Get, "/wishlist/([^/]*)", listWishlist);
    route(svr, app, Method::Post, "/wishlist", addWishlist, 201);
    route(svr, app, Method::Delete, "/wishlist", removeWishlist);
}

} // namespace svc
