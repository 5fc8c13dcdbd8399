/*
 * Runs jobs on a fixed set of threads started in the constructor. A job is admitted only while
 * queued plus running jobs stay below threads plus queue limit. Each thread takes one job, runs it
 * without holding the mutex, and marks itself free before handing the result over. The destructor
 * drops waiting jobs and joins every thread.
 */
#include "core/bounded_pool.h"

namespace svc {

BoundedPool::BoundedPool(int threads, int queueLimit)
    : m_capacity(static_cast<std::size_t>(threads) + static_cast<std::size_t>(queueLimit)) {
    m_threads.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

BoundedPool::~BoundedPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Jobs nobody has started end here; their callers see a broken promise, not a hang.
        m_queue.clear();
    }
    m_wake.notify_all();
    for (auto &t : m_threads)
        t.join();
}

std::size_t BoundedPool::pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size() + m_running;
}

bool BoundedPool::enqueue(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Running jobs count against the capacity. With 2 threads and 8 queue places, a job is
        // refused while ten are queued or running.
        if (m_stopping || m_queue.size() + m_running >= m_capacity)
            return false;
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void BoundedPool::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The predicate guards against spurious wake-ups. A thread sleeps until there is work or
        // the pool is stopping.
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        job.work(); // catches what the job throws, for its caller
        lock.lock();
        --m_running;
        lock.unlock();
        job.deliver();
        lock.lock();
    }
}

} // namespace svc
