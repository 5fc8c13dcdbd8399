#include "transaksi/loans.h"

#include "core/util.h"

namespace svc {

void returnExpiredLoans(Db &db) {
    const auto now = nowMs();
    auto s = db.query("SELECT id, buku_perpustakaan_id FROM pinjam "
                      "WHERE dikembalikan = 0 AND tanggal_kembali <= ?",
                      now);
    std::vector<std::pair<std::string, std::string>> due;
    while (s.step())
        due.emplace_back(s.text(0), s.text(1));
    for (const auto &[id, bp] : due) {
        db.run("UPDATE pinjam SET dikembalikan = 1, updated_at = ? WHERE id = ?", now, id);
        db.run("UPDATE buku_perpustakaan SET jumlah_siap_pinjam = "
               "MIN(jumlah_soft_copy, jumlah_siap_pinjam + 1) WHERE id = ?",
               bp);
    }
}

std::optional<std::string> activeKoleksi(Db &db, const std::string &userId,
                                         const std::string &bukuId) {
    return db.scalarText("SELECT id FROM koleksi WHERE user_id = ? AND buku_id = ? AND "
                         "waktu_habis > ? ORDER BY waktu_habis DESC LIMIT 1",
                         userId, bukuId, nowMs());
}

} // namespace svc
