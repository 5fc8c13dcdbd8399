#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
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
        struct State {
            std::promise<T> promise;
            std::optional<T> value;
            std::exception_ptr error;
        };
        auto state = std::make_shared<State>();
        std::future<T> result = state->promise.get_future();
        Job queued{[state, job = std::move(job)] {
                       try {
                           state->value.emplace(job());
                       } catch (...) {
                           state->error = std::current_exception();
                       }
                   },
                   [state] {
                       if (state->error)
                           state->promise.set_exception(state->error);
                       else
                           state->promise.set_value(std::move(*state->value));
                   }};
        if (!enqueue(std::move(queued)))
            throw Busy();
        if (result.wait_for(wait) != std::future_status::ready)
            throw Busy();
        return result.get();
    }

    // Jobs taken or waiting right now.
    [[nodiscard]] std::size_t pending() const;

private:
    // The work, then the hand-over of its result. The thread counts as free again before the
    // caller sees the result, so a caller that goes straight on to the next job finds room.
    struct Job {
        std::function<void()> work;
        std::function<void()> deliver;
    };

    bool enqueue(Job job);
    void work();

    const std::size_t m_capacity; // threads plus queue places
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace svc
