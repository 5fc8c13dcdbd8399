/*
 * Implements the sliding-window throttle. admit checks the account's and the address's recent
 * failure lists under the mutex, refuses with 429 when either is full, and otherwise records the
 * attempt time in both. The returned Attempt keeps a raw pointer back to its Throttle, so the
 * Throttle must outlive it. failed() leaves the entry in place, succeeded() removes it and clears
 * the account, and destroying an undecided Attempt removes it. Stale entries are trimmed lazily by
 * waitFor, and whole keys are dropped by prune once a table grows past kPruneAbove.
 */
#include "core/throttle.h"

#include "core/util.h"

#include <algorithm>

namespace svc {

namespace {

// Names nobody has (guessed user names) must not make the tables grow without end: past this
// many keys the ones whose failures have all left the window are dropped.
constexpr std::size_t kPruneAbove = 10000;

// Removes only the first entry equal to at. Two attempts admitted at the same instant share a
// time, so each removal takes exactly one of them and the count stays right.
void removeOne(std::deque<std::chrono::steady_clock::time_point> &list,
               std::chrono::steady_clock::time_point at) {
    const auto it = std::find(list.begin(), list.end(), at);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// The source's owner is nulled so that only the moved-to Attempt takes the entry back; otherwise
// the moved-from destructor would remove it a second time.
Throttle::Attempt::Attempt(Attempt &&other) noexcept
    : m_owner(other.m_owner)
    , m_account(std::move(other.m_account))
    , m_address(std::move(other.m_address))
    , m_at(other.m_at) {
    other.m_owner = nullptr;
}

Throttle::Attempt::~Attempt() {
    if (m_owner)
        m_owner->takeBack(m_account, m_address, m_at);
}

// Detaching the owner leaves the recorded time in both lists, where it counts as a failure until
// it leaves the window.
void Throttle::Attempt::failed() {
    m_owner = nullptr;
}

void Throttle::Attempt::succeeded() {
    // A second call, or a call after failed(), does nothing.
    if (!m_owner)
        return;
    // The address keeps the failures it had; only this attempt is not one of them.
    m_owner->takeBack(m_account, m_address, m_at);
    m_owner->clearAccount(m_account);
    m_owner = nullptr;
}

Throttle::Attempt Throttle::admit(const std::string &account, const std::string &address) {
    const auto now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The longer of the two waits is used, so a blocked address also blocks a fresh account name.
    const auto wait = std::max(waitFor(m_accounts, account, m_limits.perAccount, now),
                               waitFor(m_addresses, address, m_limits.perAddress, now));
    if (wait > 0)
        throw ApiError(429, msg::kTooManyAttempts, wait);
    // Pruning runs only above 10000 keys; smaller tables rely on waitFor's per-key trimming.
    if (m_accounts.size() > kPruneAbove)
        prune(m_accounts, now);
    if (m_addresses.size() > kPruneAbove)
        prune(m_addresses, now);
    m_accounts[account].push_back(now);
    m_addresses[address].push_back(now);
    return Attempt(this, account, address, now);
}

// Entries are appended in time order, so expired ones sit at the front. Example: limit 5, window
// 300 s, failures at 0, 10, 20, 30 and 40 s, now 100 s: list[0] is 0 s, freeAt is 300 s and the
// result is 200.
std::int64_t Throttle::waitFor(Table &table, const std::string &key, int limit,
                               Clock::time_point now) {
    const auto it = table.find(key);
    if (it == table.end())
        return 0;
    Failures &list = it->second;
    while (!list.empty() && list.front() + m_limits.window <= now)
        list.pop_front();
    if (list.empty()) {
        table.erase(it);
        return 0;
    }
    if (static_cast<int>(list.size()) < limit)
        return 0;
    // The attempt that would be allowed next is the one after the limit-th newest failure leaves.
    const auto freeAt = list[list.size() - static_cast<std::size_t>(limit)] + m_limits.window;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(freeAt - now).count();
    // Rounds up to whole seconds with a floor of 1, so a 1 ms wait is never reported as 0, which
    // would mean the key may try now.
    return std::max<std::int64_t>(1, (ms + 999) / 1000);
}

// A key is dropped only when its newest failure has left the window; any key with a live failure
// stays.
void Throttle::prune(Table &table, Clock::time_point now) {
    for (auto it = table.begin(); it != table.end();) {
        if (it->second.empty() || it->second.back() + m_limits.window <= now)
            it = table.erase(it);
        else
            ++it;
    }
}

// Locks the mutex itself, because the Attempt methods call this without holding it.
void Throttle::takeBack(const std::string &account, const std::string &address,
                        Clock::time_point at) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_accounts.find(account); it != m_accounts.end())
        removeOne(it->second, at);
    if (auto it = m_addresses.find(address); it != m_addresses.end())
        removeOne(it->second, at);
}

// Only the account table is cleared; the address keeps its failures.
void Throttle::clearAccount(const std::string &account) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts.erase(account);
}

} // namespace svc
