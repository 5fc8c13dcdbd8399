/*
 * Refuses with 403 unless the member holds a non-zero right to the library and that library is
 * active. A missing row or a zero right is reported before the active flag is looked at.
 */
#include "core/access.h"

namespace svc {

void requireLibraryAccess(Ctx &ctx, const std::string &perpustakaanId) {
    const Member &m = ctx.member();
    auto s = ctx.db.query("SELECT h.hak_akses, p.is_aktif FROM hak_akses h "
                          "JOIN perpustakaan p ON p.id = h.perpustakaan_id "
                          "WHERE h.user_id = ? AND h.perpustakaan_id = ?",
                          m.userId, perpustakaanId);
    if (!s.step() || !s.boolean(0))
        throw ApiError(403, "Anda tidak memiliki hak akses ke perpustakaan ini");
    if (!s.boolean(1))
        throw ApiError(403, "Perpustakaan tidak aktif");
}

} // namespace svc
