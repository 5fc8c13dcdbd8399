#include "core/password.h"

#include "core/session.h"
#include "core/util.h"

#include <sodium.h>

namespace svc {

namespace {

// Interactive limits: the input is already a SHA-256 digest, the hash only has to make a stolen
// database expensive to test, and sign-in must stay quick on a small school server (and in tests).
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = 32u * 1024u * 1024u;
// A request waits this long at most for its turn and its hash; the queue is bounded, so in
// practice the answer comes well before.
constexpr std::chrono::seconds kMaxWait{20};

} // namespace

std::string argon2idHash(const std::string &digest) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, digest.data(), digest.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool argon2idVerify(const std::string &storedHash, const std::string &digest) {
    return crypto_pwhash_str_verify(storedHash.c_str(), digest.data(), digest.size()) == 0;
}

Hasher::Hasher(int threads, int queueLimit)
    : m_pool(threads, queueLimit)
    , m_nobody(argon2idHash(newOpaqueToken())) {}

std::string Hasher::hash(const std::string &digest) {
    try {
        return m_pool.run<std::string>([digest] { return argon2idHash(digest); }, kMaxWait);
    } catch (const BoundedPool::Busy &) {
        throw ApiError(503, msg::kBusy);
    }
}

bool Hasher::verify(const std::string &storedHash, const std::string &digest) {
    try {
        return m_pool.run<bool>([storedHash, digest] { return argon2idVerify(storedHash, digest); },
                                kMaxWait);
    } catch (const BoundedPool::Busy &) {
        throw ApiError(503, msg::kBusy);
    }
}

void Hasher::verifyNobody(const std::string &digest) {
    (void)verify(m_nobody, digest);
}

} // namespace svc
