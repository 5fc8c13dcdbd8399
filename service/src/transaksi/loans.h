#pragma once

#include "core/db.h"

namespace svc {

// Borrowings whose time is over give their copy back to the library. Called before anything
// reads or changes the copies ready, so the count is right without a background job.
void returnExpiredLoans(Db &db);

// The member's collection entry for a book that is still running, if any. A book borrowed or
// rented through a library counts only while the member may use that library: when the library
// is switched off or the right to it withdrawn, the book is no longer held.
[[nodiscard]] std::optional<std::string> activeKoleksi(Db &db, const std::string &userId,
                                                       const std::string &bukuId);

} // namespace svc
