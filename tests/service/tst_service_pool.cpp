// The bounded work pool that password hashing runs on: jobs beyond its threads and queue are
// turned away at once, a caller waits only so long, and the pool serves again once it is free.
#include "core/bounded_pool.h"

#include <QtTest>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using svc::BoundedPool;
using namespace std::chrono_literals;

namespace {

struct JobFailed : std::exception {};

// A job that does not end before the test opens its gate.
std::function<int()> heldJob(std::shared_future<void> gate, int result) {
    return [gate, result] {
        gate.wait();
        return result;
    };
}

// Opens the gate and waits for the callers however the test ends, so a failed check cannot leave
// threads blocked behind it.
struct Gate {
    std::promise<void> promise;
    std::shared_future<void> future = promise.get_future().share();
    std::vector<std::thread> callers;
    bool opened = false;

    void open() {
        if (!opened)
            promise.set_value();
        opened = true;
        for (auto &t : callers)
            t.join();
        callers.clear();
    }
    ~Gate() { open(); }
};

} // namespace

class TestServicePool : public QObject {
    Q_OBJECT

private slots:
    void fullPoolTurnsAway_data();
    void fullPoolTurnsAway();
    void callerGivesUpOnAJobThatDoesNotEnd();
    void jobErrorsReachTheCaller();
};

void TestServicePool::fullPoolTurnsAway_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("queue");
    QTest::newRow("one thread, no queue") << 1 << 0;
    QTest::newRow("one thread, two waiting") << 1 << 2;
    QTest::newRow("two threads, one waiting") << 2 << 1;
}

void TestServicePool::fullPoolTurnsAway() {
    QFETCH(int, threads);
    QFETCH(int, queue);
    const int room = threads + queue;
    BoundedPool pool(threads, queue);
    std::vector<int> results(static_cast<size_t>(room), 0);
    Gate gate; // declared last: opened, and its callers joined, before the rest goes

    // Fill every thread and every queue place with jobs that wait for the gate.
    for (int i = 0; i < room; ++i) {
        gate.callers.emplace_back([&, i] {
            results[static_cast<size_t>(i)] = pool.run<int>(heldJob(gate.future, i + 1), 60s);
        });
    }
    QTRY_COMPARE(pool.pending(), static_cast<size_t>(room));

    std::atomic<bool> ran = false;
    QVERIFY_THROWS_EXCEPTION(BoundedPool::Busy, (void)pool.run<int>(
                                                    [&ran] {
                                                        ran = true;
                                                        return 0;
                                                    },
                                                    10s));

    gate.open();
    for (int i = 0; i < room; ++i)
        QCOMPARE(results[static_cast<size_t>(i)], i + 1);
    // Free again as soon as the results are in, and the job that was turned away never ran.
    QCOMPARE(pool.pending(), size_t(0));
    QVERIFY(!ran);
    QCOMPARE(pool.run<int>([] { return 42; }, 60s), 42);
}

void TestServicePool::callerGivesUpOnAJobThatDoesNotEnd() {
    BoundedPool pool(1, 0);
    Gate gate;
    // The job cannot end while the gate is shut, so the caller's wait runs out whatever it is.
    QVERIFY_THROWS_EXCEPTION(BoundedPool::Busy, (void)pool.run<int>(heldJob(gate.future, 1), 1ms));
    gate.open();
    // The given-up job still runs to its end; the pool then has room again.
    QTRY_COMPARE(pool.pending(), size_t(0));
    QCOMPARE(pool.run<int>([] { return 5; }, 60s), 5);
}

void TestServicePool::jobErrorsReachTheCaller() {
    BoundedPool pool(2, 4);
    QVERIFY_THROWS_EXCEPTION(JobFailed,
                             (void)pool.run<int>([]() -> int { throw JobFailed(); }, 60s));
    // The thread that ran it is still there.
    QCOMPARE(pool.run<int>([] { return 9; }, 60s), 9);
}

QTEST_GUILESS_MAIN(TestServicePool)
#include "tst_service_pool.moc"
