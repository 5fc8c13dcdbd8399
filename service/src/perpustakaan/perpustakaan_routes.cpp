/*
 * Serves the default banner list and finds a library by its code. Codes from the path are trimmed
 * and length-checked before they reach the query, and a matching library is returned through
 * rec::library.
 */
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

namespace svc {

namespace {

// Strips spaces, tabs, CR and LF from both ends; empty or all-whitespace input gives an empty
// string.
std::string trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    // "  AB1 " gives b = 2 and e = 4, so substr(2, 3) is "AB1".
    return s.substr(b, e - b + 1);
}

json defaultBanners(Ctx &ctx) {
    json list = json::array();
    auto s = ctx.db.query("SELECT asset_id FROM banner_default ORDER BY urutan");
    while (s.step()) {
        json ref = rec::assetRef(ctx.db, s.text(0), true);
        // Null references are skipped, so totalData counts only the banners actually listed.
        if (!ref.is_null())
            list.push_back(ref);
    }
    return {{"totalData", static_cast<std::int64_t>(list.size())}, {"listBanner", list}};
}

json libraryByCode(Ctx &ctx) {
    const std::string kode = trim(ctx.param(1));
    // Empty or overlong codes get the same 404 as unknown ones without a query.
    if (kode.empty() || kode.size() > 100)
        throw ApiError(404, "Perpustakaan dengan kode tersebut tidak ditemukan");
    const auto id =
        ctx.db.scalarText("SELECT id FROM perpustakaan WHERE kode = ? COLLATE NOCASE", kode);
    if (!id)
        throw ApiError(404, "Perpustakaan dengan kode tersebut tidak ditemukan");
    return rec::library(ctx.db, *id);
}

} // namespace

void registerPerpustakaanRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/perpustakaan/default/banner", defaultBanners);
    // The (.+) pattern would also match the banner path, which is registered first; httplib tries
    // handlers in registration order.
    route(svr, app, Method::Get, "/perpustakaan/(.+)", libraryByCode);
}

} // namespace svc
