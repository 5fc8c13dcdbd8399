/*
 * Keeps the loan bookkeeping that the borrowing routes rely on. returnExpiredLoans closes every
 * open pinjam row whose tanggal_kembali has passed and gives each copy back to its
 * buku_perpustakaan count. activeKoleksi finds a still-running koleksi entry for a member and
 * book.
 */
#include "transaksi/loans.h"

#include "core/util.h"

namespace svc {

void returnExpiredLoans(Db &db) {
    const auto now = nowMs();
    auto s = db.query("SELECT id, buku_perpustakaan_id FROM pinjam "
                      "WHERE dikembalikan = 0 AND tanggal_kembali <= ?",
                      now);
    // Due rows are collected fully before any update, so the stepped statement is finished before
    // writes touch the same tables.
    std::vector<std::pair<std::string, std::string>> due;
    while (s.step())
        due.emplace_back(s.text(0), s.text(1));
    for (const auto &[id, bp] : due) {
        db.run("UPDATE pinjam SET dikembalikan = 1, updated_at = ? WHERE id = ?", now, id);
        // MIN caps the ready count at jumlah_soft_copy: with 3 copies and 3 already ready, a
        // return leaves 3.
        db.run("UPDATE buku_perpustakaan SET jumlah_siap_pinjam = "
               "MIN(jumlah_soft_copy, jumlah_siap_pinjam + 1) WHERE id = ?",
               bp);
    }
}

std::optional<std::string> activeKoleksi(Db &db, const std::string &userId,
                                         const std::string &bukuId) {
    // When several entries match, sorting by waktu_habis descending returns the one that runs
    // longest.
    return db.scalarText("SELECT k.id FROM koleksi k "
                         "JOIN hak_akses h ON h.user_id = k.user_id "
                         "AND h.perpustakaan_id = k.perpustakaan_id "
                         "JOIN perpustakaan p ON p.id = k.perpustakaan_id "
                         "WHERE k.user_id = ? AND k.buku_id = ? AND k.waktu_habis > ? "
                         "AND h.hak_akses = 1 AND p.is_aktif = 1 "
                         "ORDER BY k.waktu_habis DESC LIMIT 1",
                         userId, bukuId, nowMs());
}

} // namespace svc
