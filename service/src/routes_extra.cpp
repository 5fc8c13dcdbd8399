/*
 * Serves a member's wishlist, voucher redemption, the list of voucher places and the FAQ, and
 * registers those routes on the HTTP server. Each handler calls ctx.member() first, reads or
 * writes through ctx.db and returns JSON, with refusals thrown as ApiError carrying a status.
 * Wishlist handlers resolve their target through wishlistTarget, which also checks library access.
 * They render rows through wishlistEntry, so an added row comes back in the same shape as a listed
 * one. Redemption marks the voucher and credits the member's token balance inside one transaction.
 */
#include "access.h"
#include "http.h"
#include "records.h"
#include "routes.h"

#include <algorithm>
#include <cctype>

namespace svc {

namespace {

// Returns null when no wishlist row has this id, so a caller renders null for a row that has gone
// rather than failing.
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

// Only the member's rows whose buku_perpustakaan entry belongs to the library named in the path
// are listed. They come newest first, and the id breaks ties between rows created in the same
// millisecond. Each row is then fetched again through wishlistEntry.
json listWishlist(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    json list = json::array();
    auto s = ctx.db.query("SELECT w.id FROM wishlist w "
                          "JOIN buku_perpustakaan bp ON bp.id = w.buku_perpustakaan_id "
                          "WHERE w.user_id = ? AND bp.perpustakaan_id = ? "
                          "ORDER BY w.created_at DESC, w.id",
                          m.userId, libId);
    while (s.step())
        list.push_back(wishlistEntry(ctx, s.text(0)));
    return {{"listWishlist", list}};
}

// Shared by add and remove so both refuse the same cases: the body value is limited to 100
// characters by requireText, an unknown entry answers 404, and access is checked against the
// library that owns the entry.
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
    // The existence check comes before the insert so that adding the same entry a second time
    // answers 400.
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
    // A result of zero rows changed means the entry was not on the member's list, which is
    // answered as 404.
    if (ctx.db.run("DELETE FROM wishlist WHERE user_id = ? AND buku_perpustakaan_id = ?", m.userId,
                   bpId) == 0)
        throw ApiError(404, "Buku tidak ada di wishlist Anda");
    return json::object();
}

json redeem(Ctx &ctx) {
    const Member m = ctx.member();
    std::string code = ctx.param(1);
    // Codes are printed in capitals; members type them however they like.
    code.erase(0, code.find_first_not_of(" \t"));
    // When the code is all blanks the first erase empties it, find_last_not_of then gives npos,
    // and npos + 1 wraps to 0, so this erase removes nothing.
    code.erase(code.find_last_not_of(" \t") + 1);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Empty or over-long input gets the same 404 as an unknown code, without a database lookup.
    if (code.empty() || code.size() > 64)
        throw ApiError(404, "Kode voucher tidak ditemukan");

    // The unredeemed check, the marking of the voucher and the credit are applied together by the
    // commit below.
    Transaction tx(ctx.db);
    auto v = ctx.db.query("SELECT jumlah, redeemed_by FROM voucher WHERE kode = ?", code);
    if (!v.step())
        throw ApiError(404, "Kode voucher tidak ditemukan");
    // A non-null redeemed_by means the code was already used, which answers 400 rather than 404.
    if (!v.isNull(1))
        throw ApiError(400, "Kode voucher sudah digunakan");
    const auto amount = v.integer(0);
    const auto now = nowMs();
    ctx.db.run("UPDATE voucher SET redeemed_by = ?, redeemed_at = ? WHERE kode = ?", m.userId, now,
               code);
    ctx.db.run("UPDATE users SET token = token + ?, updated_at = ? WHERE id = ?", amount, now,
               m.userId);
    tx.commit();
    // The user record is read after commit, so it shows the balance including this credit.
    return rec::user(ctx.db, m.userId, m.perpustakaanId, {rec::Balance::Integer, false});
}

json voucherPlaces(Ctx &ctx) {
    ctx.member();
    json list = json::array();
    // icon_asset_id may be null, which is why it is read with optText.
    auto s = ctx.db.query("SELECT id, created_at, updated_at, judul, link, icon_asset_id "
                          "FROM tempat_voucher ORDER BY urutan");
    while (s.step()) {
        list.push_back({{"id", s.text(0)},
                        {"createdAt", isoUtc(s.integer(1))},
                        {"updatedAt", isoUtc(s.integer(2))},
                        {"judul", s.text(3)},
                        {"link", s.text(4)},
                        {"icon", rec::assetRef(ctx.db, s.optText(5), false)}});
    }
    return {{"listGetVoucher", list}};
}

json faq(Ctx &ctx) {
    ctx.member();
    json list = json::array();
    auto s = ctx.db.query(
        "SELECT id, created_at, updated_at, pertanyaan, jawaban FROM faq ORDER BY urutan");
    while (s.step()) {
        list.push_back({{"id", s.text(0)},
                        {"createdAt", isoUtc(s.integer(1))},
                        {"updatedAt", isoUtc(s.integer(2))},
                        {"pertanyaan", s.text(3)},
                        {"jawaban", s.text(4)}});
    }
    return {{"listFAQ", list}};
}

} // namespace

// The wishlist capture matches one path segment, possibly empty, while the voucher capture (.*)
// takes the rest of the path, slashes included. Adding answers 201.
void registerWishlistVoucherRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/wishlist/([^/]*)", listWishlist);
    route(svr, app, Method::Post, "/wishlist", addWishlist, 201);
    route(svr, app, Method::Delete, "/wishlist", removeWishlist);
    route(svr, app, Method::Post, "/voucher/redeem/(.*)", redeem);
    route(svr, app, Method::Get, "/list-get-voucher", voucherPlaces);
    route(svr, app, Method::Get, "/faq", faq);
}

} // namespace svc
