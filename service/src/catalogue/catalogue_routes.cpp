/*
 * Lists, shows and groups the books a library holds. Each handler checks the member's right to the
 * library first (oneEntry after finding the entry's library). The listing builds one WHERE clause
 * and one parameter list from the query string, and uses them for both a count and a page of ids.
 * Each id is then expanded through rec::entry. The clause grows only from fixed texts, and every
 * value is bound in the same order as its "?".
 */
#include "core/access.h"
#include "core/http.h"
#include "core/records.h"
#include "routes.h"
#include "transaksi/loans.h"

namespace svc {

namespace {

// Rows per page when the request gives no limit of its own.
constexpr std::int64_t kPageSize = 12;

// Accepts only "true"/"1" and "false"/"0". Anything else, "yes" included, is a 400 naming the
// parameter.
bool parseBool(const std::string &v, const char *key) {
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    throw ApiError(400, std::string("Parameter ") + key + " harus true atau false");
}

json catalogue(Ctx &ctx) {
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    returnExpiredLoans(ctx.db);
    const std::int64_t pageNo = pageParam(ctx);
    const std::int64_t limit = limitParam(ctx, kPageSize);

    // Only fixed clause texts are joined; every value is bound.
    std::string where = " WHERE bp.perpustakaan_id = ?";
    std::vector<Param> params{libId};
    if (auto v = ctx.query("isPin")) {
        where += " AND bp.is_pin = ?";
        params.emplace_back(static_cast<std::int64_t>(parseBool(*v, "isPin") ? 1 : 0));
    }
    if (auto v = ctx.query("isVisible")) {
        where += " AND bp.is_visible = ?";
        params.emplace_back(static_cast<std::int64_t>(parseBool(*v, "isVisible") ? 1 : 0));
    }
    // The value "null" keeps only books that have a promo. Any other value drops books with that
    // promo id, and the explicit IS NULL keeps books with no promo, which "<>" alone would drop
    // because NULL compares as unknown.
    if (auto v = ctx.query("buku[promo][noteql]")) {
        if (*v == "null") {
            where += " AND b.promo_id IS NOT NULL";
        } else {
            where += " AND (b.promo_id IS NULL OR b.promo_id <> ?)";
            params.emplace_back(*v);
        }
    }
    // The 200-character limit is checked before the pattern is built. Applying lower() on both
    // sides makes the match case-insensitive.
    if (auto v = ctx.query("buku[judul][lke]")) {
        if (v->size() > 200)
            throw ApiError(400, "Teks pencarian terlalu panjang");
        where += " AND lower(b.judul) LIKE lower(?) ESCAPE '\\'";
        params.emplace_back(likePattern(*v));
    }
    if (auto v = ctx.query("katalogBukuPerpustakaanId")) {
        where += " AND bp.katalog_id = ?";
        params.emplace_back(*v);
    }

    const std::string from = " FROM buku_perpustakaan bp JOIN buku b ON b.id = bp.buku_id";
    // The count uses the same clause and parameters as the page, so the total covers every
    // filtered row, not just this page. COUNT(*) always yields one row, so the result of step() is
    // not checked.
    auto count = ctx.db.queryList("SELECT COUNT(*)" + from + where, params);
    count.step();
    const std::int64_t total = count.integer(0);

    auto pageParams = params;
    pageParams.emplace_back(limit);
    // Offset skips whole pages: page 1 gives offset 0, and page 3 with limit 12 gives (3 - 1) * 12
    // = 24.
    pageParams.emplace_back((pageNo - 1) * limit);
    auto rows = ctx.db.queryList(
        "SELECT bp.id" + from + where + " ORDER BY bp.urutan, bp.id LIMIT ? OFFSET ?", pageParams);
    json payload = json::array();
    while (rows.step())
        payload.push_back(rec::entry(ctx.db, rows.text(0), false));
    return rec::page(total, limit, pageNo, std::move(payload));
}

json oneEntry(Ctx &ctx) {
    ctx.member();
    const std::string id = ctx.param(1);
    const auto lib =
        ctx.db.scalarText("SELECT perpustakaan_id FROM buku_perpustakaan WHERE id = ?", id);
    // An unknown entry id is a 404 before any access check, since there is no library to check
    // against.
    if (!lib)
        throw ApiError(404, "Buku tidak ditemukan di perpustakaan");
    requireLibraryAccess(ctx, *lib);
    returnExpiredLoans(ctx.db);
    return rec::entry(ctx.db, id, true);
}

json categories(Ctx &ctx) {
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    json list = json::array();
    auto s =
        ctx.db.query("SELECT id FROM katalog WHERE perpustakaan_id = ? ORDER BY urutan", libId);
    while (s.step())
        list.push_back(rec::katalog(ctx.db, s.text(0)));
    // There is no paging here: the total is simply the number of categories returned.
    return {{"totalAllData", static_cast<std::int64_t>(list.size())},
            {"listKatalogBukuPerpustakaan", list}};
}

} // namespace

void registerCatalogueRoutes(httplib::Server &svr, App &app) {
    // The id may be empty here. requireLibraryAccess then finds no row and refuses with 403.
    route(svr, app, Method::Get, "/buku-perpustakaan/by-id/([^/]*)", catalogue);
    route(svr, app, Method::Get, "/buku-perpustakaan/([^/]+)", oneEntry);
    route(svr, app, Method::Get, "/katalog-buku-perpustakaan/([^/]*)", categories);
}

} // namespace svc
