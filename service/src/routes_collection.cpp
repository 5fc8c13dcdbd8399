/*
 * Lets a member take a book into their collection by borrowing from a library's stock or renting
 * it with tokens, and reads that collection back. Both borrowing and renting write a koleksi entry
 * through addKoleksi, which reuses or creates the member's single buku_anggota copy, and then a
 * pinjam or sewa row, all inside one transaction. Borrowing takes one unit from the ready stock;
 * renting takes tokens from the user's balance. The listing shows only entries whose waktu_habis
 * is still ahead.
 */
#include "access.h"
#include "http.h"
#include "loans.h"
#include "records.h"
#include "routes.h"

namespace svc {

namespace {

// 86,400,000 milliseconds in one day.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
// A loan runs 7 × kDayMs = 604,800,000 ms from the moment of borrowing.
constexpr std::int64_t kLoanDays = 7;
// A rental runs 30 × kDayMs = 2,592,000,000 ms.
constexpr std::int64_t kRentDays = 30;
constexpr std::int64_t kPageSize = 12;
constexpr const char *kNotInLibrary = "Buku tidak ditemukan di perpustakaan";
constexpr const char *kAlreadyHeld = "Buku sudah ada di koleksi Anda";

// The member's own copy of a book: one per member and book, so reading progress kept by the
// client under its id survives a second borrowing.
std::string ensureBukuAnggota(Db &db, const std::string &userId, const std::string &bukuId,
                              std::int64_t now) {
    // An existing copy is returned as it is, so a second borrowing or rental of the same book
    // reuses its id.
    if (auto id = db.scalarText("SELECT id FROM buku_anggota WHERE user_id = ? AND buku_id = ?",
                                userId, bukuId))
        return *id;
    const std::string id = newId();
    db.run("INSERT INTO buku_anggota(id, user_id, buku_id, created_at, updated_at) "
           "VALUES(?,?,?,?,?)",
           id, userId, bukuId, now, now);
    return id;
}

std::string addKoleksi(Db &db, const Member &m, const std::string &libId, const std::string &bukuId,
                       const char *tipe, std::int64_t harga, std::int64_t until, std::int64_t now) {
    // Several koleksi entries for the same member and book point at this one copy.
    const std::string copy = ensureBukuAnggota(db, m.userId, bukuId, now);
    const std::string id = newId();
    // until becomes waktu_habis, which decides whether the entry still counts as running.
    db.run("INSERT INTO koleksi(id, user_id, perpustakaan_id, buku_id, buku_anggota_id, tipe, "
           "harga, waktu_habis, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)",
           id, m.userId, libId, bukuId, copy, tipe, harga, until, now, now);
    return id;
}

json borrow(Ctx &ctx) {
    const Member m = ctx.member();
    const json body = ctx.body();
    const std::string bpId = requireText(body, "bukuPerpustakaanId", 100);
    // The stock entry decides the library, and so which library's access is checked below.
    auto e = ctx.db.query("SELECT perpustakaan_id, buku_id, is_visible FROM buku_perpustakaan "
                          "WHERE id = ?",
                          bpId);
    if (!e.step())
        throw ApiError(404, kNotInLibrary);
    const std::string libId = e.text(0);
    const std::string bukuId = e.text(1);
    const bool visible = e.boolean(2);
    // Access is checked before visibility; a hidden entry gets the same 404 as a missing one.
    requireLibraryAccess(ctx, libId);
    if (!visible)
        throw ApiError(404, kNotInLibrary);

    Transaction tx(ctx.db);
    // Runs first inside the transaction, so the held check and the stock read below see its
    // result.
    returnExpiredLoans(ctx.db);
    // A member holds at most one running entry per book, whatever its type.
    if (activeKoleksi(ctx.db, m.userId, bukuId))
        throw ApiError(400, kAlreadyHeld);
    const auto ready =
        ctx.db.scalarInt("SELECT jumlah_siap_pinjam FROM buku_perpustakaan WHERE id = ?", bpId);
    // A missing row and a stock of zero or less both refuse the loan.
    if (!ready || *ready <= 0)
        throw ApiError(400, "Stok buku untuk dipinjam sedang habis, silakan sewa atau coba lagi "
                            "nanti");
    const auto now = nowMs();
    const auto until = now + kLoanDays * kDayMs;
    // The decrement is done in SQL on the current value, inside the same transaction as the stock
    // check.
    ctx.db.run("UPDATE buku_perpustakaan SET jumlah_siap_pinjam = jumlah_siap_pinjam - 1, "
               "updated_at = ? WHERE id = ?",
               now, bpId);
    // Loans are stored with a price of 0.
    const std::string koleksiId = addKoleksi(ctx.db, m, libId, bukuId, "Pinjam", 0, until, now);
    const std::string id = newId();
    ctx.db.run("INSERT INTO pinjam(id, user_id, buku_perpustakaan_id, koleksi_id, tanggal_pinjam, "
               "tanggal_kembali, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?)",
               id, m.userId, bpId, koleksiId, now, until, now, now);
    tx.commit();

    return {{"id", id},
            {"createdAt", isoUtc(now)},
            {"updatedAt", isoUtc(now)},
            {"tanggalPinjam", isoUtc(now)},
            {"tanggalKembali", isoUtc(until)},
            {"user", rec::user(ctx.db, m.userId, libId)},
            {"bukuPerpust", rec::entry(ctx.db, bpId, true)}};
}

json rent(Ctx &ctx) {
    const Member m = ctx.member();
    const json body = ctx.body();
    const std::string bukuId = requireText(body, "bukuId", 100);
    // Renting always uses the session's library; the body names only the book.
    const std::string libId = m.perpustakaanId;
    auto e = ctx.db.query("SELECT bp.is_visible, b.harga_sewa FROM buku_perpustakaan bp "
                          "JOIN buku b ON b.id = bp.buku_id "
                          "WHERE bp.perpustakaan_id = ? AND bp.buku_id = ?",
                          libId, bukuId);
    // A book the library does not stock and one it hides both get a 404.
    if (!e.step() || !e.boolean(0))
        throw ApiError(404, kNotInLibrary);
    const std::int64_t harga = e.integer(1);
    // Integer division: harga 5099 gives a price of 50 tokens, while hargaSewa keeps 5099.
    const std::int64_t price = harga / 100;

    Transaction tx(ctx.db);
    if (activeKoleksi(ctx.db, m.userId, bukuId))
        throw ApiError(400, kAlreadyHeld);
    const auto balance = ctx.db.scalarInt("SELECT token FROM users WHERE id = ?", m.userId);
    // The balance is compared with price, the amount that is actually deducted, not with harga.
    if (!balance || *balance < price)
        throw ApiError(400, "Token Anda tidak mencukupi untuk menyewa buku ini. Silakan isi "
                            "token terlebih dahulu");
    const auto now = nowMs();
    const auto until = now + kRentDays * kDayMs;
    ctx.db.run("UPDATE users SET token = token - ?, updated_at = ? WHERE id = ?", price, now,
               m.userId);
    const std::string koleksiId = addKoleksi(ctx.db, m, libId, bukuId, "Sewa", harga, until, now);
    const std::string id = newId();
    ctx.db.run("INSERT INTO sewa(id, user_id, buku_id, koleksi_id, harga_sewa, tanggal_sewa, "
               "tanggal_habis, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?)",
               id, m.userId, bukuId, koleksiId, harga, now, until, now, now);
    tx.commit();

    // Reads back the copy id that addKoleksi stored, after the commit.
    const std::string copy =
        ctx.db.scalarText("SELECT buku_anggota_id FROM koleksi WHERE id = ?", koleksiId)
            .value_or("");
    return {{"id", id},
            {"createdAt", isoUtc(now)},
            {"updatedAt", isoUtc(now)},
            {"hargaSewa", harga},
            {"tanggalSewa", isoUtc(now)},
            {"tanggalHabisSewa", isoUtc(until)},
            {"user", rec::user(ctx.db, m.userId, libId)},
            {"bukuAnggota", rec::bukuAnggota(ctx.db, copy)}};
}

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

    // Expired entries drop out here by their waktu_habis alone.
    std::string where = " WHERE k.user_id = ? AND k.perpustakaan_id = ? AND k.waktu_habis > ?";
    std::vector<Param> params{m.userId, libId, nowMs()};
    if (auto v = ctx.query("tipe")) {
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
    // The count uses only the filter parameters; limit and offset are appended after it.
    auto count = ctx.db.queryList("SELECT COUNT(*)" + from + where, params);
    count.step();
    const std::int64_t total = count.integer(0);
    params.emplace_back(limit);
    // Page 2 with limit 12 gives offset 12.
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
    // Missing copies and copies owned by others get the same 404.
    if (!ctx.db.scalarInt("SELECT 1 FROM buku_anggota WHERE id = ? AND user_id = ?", id, m.userId))
        throw ApiError(404, "Buku tidak ditemukan di koleksi Anda");
    return rec::bukuAnggota(ctx.db, id);
}

} // namespace

// Borrowing and renting answer 201; the read routes answer with the default status.
void registerCollectionRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Post, "/pinjam", borrow, 201);
    route(svr, app, Method::Post, "/sewa", rent, 201);
    route(svr, app, Method::Get, "/koleksi/check/([^/]*)", checkCollection);
    route(svr, app, Method::Get, "/koleksi/([^/]*)", collection);
    route(svr, app, Method::Get, "/buku-anggota/([^/]+)", memberCopy);
}

} // namespace svc
