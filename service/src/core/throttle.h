#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace svc {

// Counts failed guesses (sign-in passwords, voucher codes) per account and per client address
// over a sliding window; once either has used up its failures, further attempts are refused
// (429) until the oldest failure leaves the window.
class Throttle {
public:
    struct Limits {
        int perAccount = 5;
        int perAddress = 20;
        std::chrono::seconds window{300};
    };

    explicit Throttle(Limits limits)
        : m_limits(limits) {}

    // One attempt, counted as a failure from the moment it is admitted, so that guesses sent
    // side by side cannot slip past the limit. An attempt that ends without failed() or
    // succeeded() (the service could not decide, say) is taken back.
    class Attempt {
    public:
        Attempt(Attempt &&other) noexcept;
        Attempt &operator=(Attempt &&) = delete;
        Attempt(const Attempt &) = delete;
        ~Attempt();
        void failed();
        // The right secret: the account starts again from zero.
        void succeeded();

    private:
        friend class Throttle;
        Attempt(Throttle *owner, std::string account, std::string address,
                std::chrono::steady_clock::time_point at)
            : m_owner(owner)
            , m_account(std::move(account))
            , m_address(std::move(address))
            , m_at(at) {}
        Throttle *m_owner;
        std::string m_account;
        std::string m_address;
        std::chrono::steady_clock::time_point m_at;
    };

    // Throws ApiError 429 (with the seconds to wait) when the account or the address may not try
    // again yet.
    [[nodiscard]] Attempt admit(const std::string &account, const std::string &address);

private:
    using Clock = std::chrono::steady_clock;
    using Failures = std::deque<Clock::time_point>;
    using Table = std::map<std::string, Failures>;

    void takeBack(const std::string &account, const std::string &address, Clock::time_point at);
    void clearAccount(const std::string &account);
    void prune(Table &table, Clock::time_point now);
    // Seconds until the key may try again, 0 when it may now.
    std::int64_t waitFor(Table &table, const std::string &key, int limit, Clock::time_point now);

    const Limits m_limits;
    std::mutex m_mutex;
    Table m_accounts;
    Table m_addresses;
};

namespace msg {
inline constexpr const char *kTooManyAttempts =
    "Terlalu banyak percobaan, coba lagi dalam beberapa menit";
} // namespace msg

} // namespace svc
