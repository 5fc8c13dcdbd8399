#pragma once

#include "core/db.h"

#include <string>

namespace svc {

// The password of every demo account, as a member types it.
inline constexpr const char *kDemoPassword = "Baca#2024";

// SHA-256 of the text as 64 lowercase hex digits: what the client sends as a password.
[[nodiscard]] std::string sha256Hex(const std::string &text);

[[nodiscard]] bool isSeeded(Db &db);
// Creates the demo world (libraries, members, catalogue, vouchers, FAQ) in one transaction.
void seedDemoWorld(Db &db);

} // namespace svc
