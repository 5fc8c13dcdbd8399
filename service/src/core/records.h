#pragma once

#include "core/app.h"
#include "core/util.h"

#include <string>

// JSON records as the client reads them. Where the client reads one key with different types in
// different answers (the founding year, the member's token), the caller picks the form.
namespace svc::rec {

enum class Year { Text, Integer };
enum class Balance { None, Text, Integer };

[[nodiscard]] json library(Db &db, const std::string &id, Year year = Year::Text);
[[nodiscard]] json assetRef(Db &db, const std::optional<std::string> &assetId, bool full);

struct UserForm {
    Balance balance = Balance::Text;
    bool withLibrary = true;
    Year year = Year::Text;
};
// The member; "perpustakaan" is the library given (the one the member works in).
[[nodiscard]] json user(Db &db, const std::string &userId, const std::string &perpustakaanId,
                        UserForm form = {});
[[nodiscard]] std::string balanceText(std::int64_t tokens);

[[nodiscard]] json book(Db &db, const std::string &bukuId);
[[nodiscard]] json katalog(Db &db, const std::string &katalogId);
// A catalogue entry; withLibrary adds "perpustakaan" (the one-entry form).
[[nodiscard]] json entry(Db &db, const std::string &bukuPerpustakaanId, bool withLibrary);
[[nodiscard]] json bukuAnggota(Db &db, const std::string &bukuAnggotaId);
[[nodiscard]] json koleksi(Db &db, const std::string &koleksiId);

// The page envelope shared by every paged list.
[[nodiscard]] json page(std::int64_t total, std::int64_t limit, std::int64_t current, json payload);

} // namespace svc::rec
