/*
 * Handles borrowing (POST /pinjam) and renting (POST /sewa) of a book. Both check library access
 * and refuse a book already held according to activeKoleksi. Inside one transaction, each writes a
 * koleksi row through addKoleksi plus a pinjam or sewa row. Borrowing takes one ready copy from
 * buku_perpustakaan after returnExpiredLoans has released overdue ones, while renting charges the
 * member's token balance. The member's buku_anggota row is created once per member and book and
 * reused by every later koleksi.
 */
#include "core/access.h"
#include "core/http.h"
#include "core/records.h"
#include "routes.h"
#include "transaksi/loans.h"

namespace svc {

namespace {

// Milliseconds in a day. A loan started at now ends at now + 7 * 86400000 = now + 604800000.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
constexpr std::int64_t kLoanDays = 7;
constexpr std::int64_t kRentDays = 30;
constexpr const char *kNotInLibrary = "Buku tidak ditemukan di perpustakaan";
constexpr const char *kAlreadyHeld = "Buku sudah ada di koleksi Anda";

// The member's own copy of a book: one per member and book, so reading progress kept by the
// client under its id survives a second borrowing.
std::string ensureBukuAnggota(Db &db, const std::string &userId, const std::string &bukuId,
                              std::int64_t now) {
    // An existing buku_anggota row is reused, so a member never gets a second one for the same
    // book through this function.
    if (auto id = db.scalarText("SELECT id FROM buku_anggota WHERE user_id = ? AND buku_id = ?",
                                userId, bukuId))
        return *id;
    const std::string id = newId();
    db.run("INSERT INTO buku_anggota(id, user_id, buku_id, created_at, updated_at) "
           "VALUES(?,?,?,?,?)",
           id, userId, bukuId, now, now);
    return id;
}

// Runs inside the caller's transaction. tipe is "Pinjam" or "Sewa" here, and harga is 0 for loans.
std::string addKoleksi(Db &db, const Member &m, const std::string &libId, const std::string &bukuId,
                       const char *tipe, std::int64_t harga, std::int64_t until, std::int64_t now) {
    const std::string copy = ensureBukuAnggota(db, m.userId, bukuId, now);
    const std::string id = newId();
    db.run("INSERT INTO koleksi(id, user_id, perpustakaan_id, buku_id, buku_anggota_id, tipe, "
           "harga, waktu_habis, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)",
           id, m.userId, libId, bukuId, copy, tipe, harga, until, now, now);
    return id;
}

json borrow(Ctx &ctx) {
    const Member m = ctx.member();
    const json body = ctx.body();
    const std::string bpId = requireText(body, "bukuPerpustakaanId", 100);
    auto e = ctx.db.query("SELECT perpustakaan_id, buku_id, is_visible FROM buku_perpustakaan "
                          "WHERE id = ?",
                          bpId);
    if (!e.step())
        throw ApiError(404, kNotInLibrary);
    const std::string libId = e.text(0);
    const std::string bukuId = e.text(1);
    const bool visible = e.boolean(2);
    // Access is checked before visibility, so a hidden entry in an allowed library is reported
    // exactly like a missing one.
    requireLibraryAccess(ctx, libId);
    if (!visible)
        throw ApiError(404, kNotInLibrary);

    Transaction tx(ctx.db);
    // Overdue loans are returned inside the transaction before counting, so a copy that is due
    // back counts as ready for this borrow.
    returnExpiredLoans(ctx.db);
    if (activeKoleksi(ctx.db, m.userId, bukuId))
        throw ApiError(400, kAlreadyHeld);
    const auto ready =
        ctx.db.scalarInt("SELECT jumlah_siap_pinjam FROM buku_perpustakaan WHERE id = ?", bpId);
    // A missing row or zero ready copies answers 400, so the decrement below cannot drop the count
    // below zero within this transaction.
    if (!ready || *ready <= 0)
        throw ApiError(400, "Stok buku untuk dipinjam sedang habis, silakan sewa atau coba lagi "
                            "nanti");
    const auto now = nowMs();
    const auto until = now + kLoanDays * kDayMs;
    ctx.db.run("UPDATE buku_perpustakaan SET jumlah_siap_pinjam = jumlah_siap_pinjam - 1, "
               "updated_at = ? WHERE id = ?",
               now, bpId);
    const std::string koleksiId = addKoleksi(ctx.db, m, libId, bukuId, "Pinjam", 0, until, now);
    const std::string id = newId();
    ctx.db.run("INSERT INTO pinjam(id, user_id, buku_perpustakaan_id, koleksi_id, tanggal_pinjam, "
               "tanggal_kembali, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?)",
               id, m.userId, bpId, koleksiId, now, until, now, now);
    tx.commit();

    // Dates come from the values computed in this call rather than from a re-read of the rows.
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
    // Renting always uses the library of the current sign-in, never one named in the body.
    const std::string libId = m.perpustakaanId;
    requireLibraryAccess(ctx, libId);
    auto e = ctx.db.query("SELECT bp.is_visible, b.harga_sewa FROM buku_perpustakaan bp "
                          "JOIN buku b ON b.id = bp.buku_id "
                          "WHERE bp.perpustakaan_id = ? AND bp.buku_id = ?",
                          libId, bukuId);
    if (!e.step() || !e.boolean(0))
        throw ApiError(404, kNotInLibrary);
    const std::int64_t harga = e.integer(1);
    // The member pays harga_sewa / 100 tokens, truncated. With harga 15050 the cost is 150 tokens,
    // while the koleksi and sewa rows keep the full 15050.
    const std::int64_t price = harga / 100;

    Transaction tx(ctx.db);
    // The held check and the balance read run inside the transaction, so the charge is based on
    // the balance read here.
    if (activeKoleksi(ctx.db, m.userId, bukuId))
        throw ApiError(400, kAlreadyHeld);
    const auto balance = ctx.db.scalarInt("SELECT token FROM users WHERE id = ?", m.userId);
    // A missing user row or a balance below the price answers 400 before anything is written.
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

    // The buku_anggota id is read back from the new koleksi row after commit, to render the
    // member's copy.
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

} // namespace

void registerTransaksiRoutes(httplib::Server &svr, App &app) {
    // Both routes answer 201 on success.
    route(svr, app, Method::Post, "/pinjam", borrow, 201);
    route(svr, app, Method::Post, "/sewa", rent, 201);
}

} // namespace svc
