/*
 * Serves read-only views of the member's collection: whether a book is currently held, a filtered
 * and paged list of running entries in one library, and one of the member's own copies. Each
 * handler takes the user id from ctx.member() and builds its output with the rec:: record
 * builders.
 */
#include "core/access.h"
#include "core/http.h"
#include "core/records.h"
#include "routes.h"
#include "transaksi/loans.h"

namespace svc {

namespace {

// Used when the request gives no limit of its own.
constexpr std::int64_t kPageSize = 12;

json checkCollection(Ctx &ctx) {
    const Member &m = ctx.member();
    // The path segment is a book id; the lookup gives the member's running entry for it, if any.
    const auto id = activeKoleksi(ctx.db, m.userId, ctx.param(1));
    if (!id)
        throw ApiError(404, "Buku tidak ada di koleksi Anda");
    return rec::koleksi(ctx.db, *id);
}

json collection(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string libId = ctx.param(1);
    requireLibraryAccess(ctx, libId);
    const std::int64_t pageNo = pageParam(ctx);
    const std::int64_t limit = limitParam(ctx, kPageSize);

    // Only entries whose waktu_habis is still in the future are listed, so ended loans and rentals
    // drop out at once.
    std::string where = " WHERE k.user_id = ? AND k.perpustakaan_id = ? AND k.waktu_habis > ?";
    std::vector<Param> params{m.userId, libId, nowMs()};
    if (auto v = ctx.query("tipe")) {
        // Any other value gets a 400 instead of silently matching nothing.
        if (*v != "Pinjam" && *v != "Sewa" && *v != "Beli")
            throw ApiError(400, "Parameter tipe harus Pinjam, Sewa atau Beli");
        where += " AND k.tipe = ?";
        params.emplace_back(*v);
    }
    if (auto v = ctx.query("buku[judul][lke]")) {
        if (v->size() > 200)
            throw ApiError(400, "Teks pencarian terlalu panjang");
        where += " AND lower(b.judul) LIKE lower(?) ESCAPE '\\'";
        params.emplace_back(likePattern(*v));
    }
    const std::string from = " FROM koleksi k JOIN buku b ON b.id = k.buku_id";
    // The count runs on the filter parameters alone, so limit and offset must be appended only
    // after it.
    auto count = ctx.db.queryList("SELECT COUNT(*)" + from + where, params);
    count.step();
    const std::int64_t total = count.integer(0);
    params.emplace_back(limit);
    // Page 3 with limit 12 gives offset 24, that is rows 25 to 36.
    params.emplace_back((pageNo - 1) * limit);
    auto rows = ctx.db.queryList("SELECT k.id" + from + where +
                                     " ORDER BY k.created_at DESC, k.id LIMIT ? OFFSET ?",
                                 params);
    json payload = json::array();
    while (rows.step())
        payload.push_back(rec::koleksi(ctx.db, rows.text(0)));
    return rec::page(total, limit, pageNo, std::move(payload));
}

json memberCopy(Ctx &ctx) {
    const Member &m = ctx.member();
    const std::string id = ctx.param(1);
    // A copy that is missing and one owned by someone else get the same 404.
    if (!ctx.db.scalarInt("SELECT 1 FROM buku_anggota WHERE id = ? AND user_id = ?", id, m.userId))
        throw ApiError(404, "Buku tidak ditemukan di koleksi Anda");
    return rec::bukuAnggota(ctx.db, id);
}

} // namespace

void registerKoleksiRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/koleksi/check/([^/]*)", checkCollection);
    route(svr, app, Method::Get, "/koleksi/([^/]*)", collection);
    route(svr, app, Method::Get, "/buku-anggota/([^/]+)", memberCopy);
}

} // namespace svc
