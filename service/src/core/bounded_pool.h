#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace svc {

// A few threads of their own for work that is too heavy to run on a request worker, with a
// bounded queue in front of them. A caller that finds every thread taken and the queue full is
// turned away at once, and a caller waits only so long for its answer: a burst of heavy requests
// can neither take every request worker nor pile up without end.
class BoundedPool {
public:
    struct Busy : std::runtime_error {
        Busy()
            : std::runtime_error("work pool busy") {}
    };

    BoundedPool(int threads, int queueLimit);
    ~BoundedPool();
    BoundedPool(const BoundedPool &) = delete;
    BoundedPool &operator=(const BoundedPool &) = delete;

    // Runs job on a pool thread and gives its result (or rethrows what it threw). Throws Busy when
    // there is no room for it, or when it has not ended within wait; it may still run later then,
    // and its result is dropped.
    template <class T> T run(std::function<T()> job, std::chrono::milliseconds wait) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
        std::future<T> result = task->get_future();
        if (!enqueue([task = std::move(task)] { (*task)(); }))
            throw Busy();
        if (result.wait_for(wait) != std::future_status::ready)
            throw Busy();
        return result.get();
    }

    // Jobs taken or waiting right now.
    [[nodiscard]] std::size_t pending() const;

private:
    bool enqueue(std::function<void()> task);
    void work();

    const std::size_t m_capacity; // threads plus queue places
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace svc
