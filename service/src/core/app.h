#pragma once

#include "core/db.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace svc {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::filesystem::path dataDir;
    std::int64_t accessTtl = 900;
    std::int64_t refreshTtl = 2592000;
    bool seed = true;
    int threads = 16;
};

// What every handler shares. SQLite is used through one connection guarded by one mutex: the
// service is small, and this keeps every read-modify-write (copies, balances) atomic.
struct App {
    Options opts;
    std::unique_ptr<Db> db;
    std::mutex dbMutex;
    std::filesystem::path assetDir;
    std::mutex assetMutex;
};

} // namespace svc
