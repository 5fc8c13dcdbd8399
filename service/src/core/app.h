#pragma once

#include "core/db.h"
#include "core/password.h"
#include "core/throttle.h"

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
    // Together below the request workers: however many sign-ins come at once, some workers stay
    // free for everything else.
    int hashThreads = 2;
    int hashQueue = 8;
    Throttle::Limits throttle;
};

// What every handler shares. SQLite is used through one connection guarded by one mutex: the
// service is small, and this keeps every read-modify-write (copies, balances) atomic.
struct App {
    Options opts;
    std::unique_ptr<Db> db;
    std::mutex dbMutex;
    std::filesystem::path assetDir;
    std::mutex assetMutex;
    std::unique_ptr<Hasher> hasher;
    // Failed sign-ins (and wrong current passwords at a change of password), failed voucher
    // codes, and refused registrations with password-reset requests are counted apart.
    std::unique_ptr<Throttle> signInThrottle;
    std::unique_ptr<Throttle> voucherThrottle;
    std::unique_ptr<Throttle> accountThrottle;
};

} // namespace svc
