#include "operation_end.h"
#include "shell/controller.h"
#include "shell/navigator.h"
#include "shell/registry.h"

#include <QTimer>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include <memory>

namespace {

// Counts what an operation did: the steps after its wait, and whether its frame was unwound
// (a local's destructor ran).
struct Trace {
    int stepsAfterWait = 0;
    int unwound = 0;
};

struct Unwinds {
    Trace *trace;
    ~Unwinds() { ++trace->unwound; }
};

class Waiting : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    // Waits for `gate` to fire, then touches this controller.
    QCoro::Task<int> operation(QTimer *gate, Trace *trace) {
        Unwinds local{trace};
        co_await guard(qCoro(gate).waitForTimeout());
        ++trace->stepsAfterWait;
        co_return m_value;
    }
    // An operation that waits for another of the same controller.
    QCoro::Task<int> outer(QTimer *gate, Trace *trace) {
        const int inner = co_await operation(gate, trace);
        ++trace->stepsAfterWait;
        co_return inner + 1;
    }

private:
    int m_value = 41;
};

} // namespace

class TestGuarded : public QObject {
    Q_OBJECT

    std::unique_ptr<Registry> registry;
    std::unique_ptr<Navigator> nav;

    static std::unique_ptr<QTimer> gate() {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->start(0);
        return timer;
    }

private slots:
    void init() {
        registry = std::make_unique<Registry>(nullptr);
        nav = std::make_unique<Navigator>(registry.get());
    }

    void anOperationWhoseControllerLivesGoesOn() {
        Waiting c(nav.get());
        Trace trace;
        auto g = gate();
        QCOMPARE(QCoro::waitFor(c.outer(g.get(), &trace)), 42);
        QCOMPARE(trace.stepsAfterWait, 2);
        QCOMPARE(trace.unwound, 1);
    }

    // The controller goes while its operation waits: nothing after the wait runs, in the
    // operation or in the one waiting for it, their frames are unwound, and start() ends the
    // operation without the failure leaving it.
    void anOperationWhoseControllerWentEndsAtTheWait() {
        auto c = std::make_unique<Waiting>(nav.get());
        Trace trace;
        auto g = gate();
        Controller::start(c->outer(g.get(), &trace));
        c.reset();
        QTRY_COMPARE(trace.unwound, 1);
        QVERIFY(!g->isActive());
        QCOMPARE(trace.stepsAfterWait, 0);
    }

    // Awaited by another operation, the end of the controller is a failure the caller sees.
    void awaitedTheEndIsSeen() {
        auto c = std::make_unique<Waiting>(nav.get());
        Trace trace;
        auto g = gate();
        QCoro::Task<int> running = c->operation(g.get(), &trace);
        c.reset();
        QVERIFY(endedWithItsOwner(std::move(running)));
        QCOMPARE(trace.stepsAfterWait, 0);

        Waiting alive(nav.get());
        auto again = gate();
        QVERIFY(!endedWithItsOwner(alive.operation(again.get(), &trace)));
        QCOMPARE(trace.stepsAfterWait, 1);
    }
};

QTEST_GUILESS_MAIN(TestGuarded)
#include "tst_guarded.moc"
