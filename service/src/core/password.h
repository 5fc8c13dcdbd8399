#pragma once

#include "core/bounded_pool.h"

#include <string>

namespace svc {

// Argon2id of the digest the client sends (the password itself never reaches the service), on
// the calling thread. The demo-world seed uses these directly; requests go through Hasher.
[[nodiscard]] std::string argon2idHash(const std::string &digest);
[[nodiscard]] bool argon2idVerify(const std::string &storedHash, const std::string &digest);

// Each hash takes tens of milliseconds and tens of megabytes, so requests hash on a few threads
// of their own: a burst of sign-ins waits its turn in a bounded queue, and beyond that is told
// to come back (503) instead of taking every request worker and all memory.
class Hasher {
public:
    Hasher(int threads, int queueLimit);

    // Each throws ApiError 503 when the hasher has no room or no answer in time.
    [[nodiscard]] std::string hash(const std::string &digest);
    [[nodiscard]] bool verify(const std::string &storedHash, const std::string &digest);
    // The same work as verifying a real account, against a hash of a random secret, for a user
    // name that has no account: the answer takes as long as a wrong password would.
    void verifyNobody(const std::string &digest);

private:
    BoundedPool m_pool;
    std::string m_nobody;
};

namespace msg {
inline constexpr const char *kBusy = "Server sedang sibuk, coba lagi sebentar lagi";
} // namespace msg

} // namespace svc
