/*
 * Tests the start of the application. Startup::prepareDatabaseEngine turns a probe that throws
 * into an error text, AppFrame starts with an error message and routes through the Navigator and
 * Registry singletons, and AppFrame also provides copy and exit actions. QtTest runs the functions
 * in the order they are declared. The singletons carry state from one to the next:
 * copyErrorCopiesAndTellsSo relies on the frame started with "boom", and exitAppEndsWithStatusZero
 * comes last. A FakeSplashController is put in the registry in place of the splash controller, and
 * the shared journal records each time its init runs.
 */
#include "app/app_frame.h"
#include "app/startup.h"
#include "fake_controller.h"
#include "presentation/splash/splash_controller.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <stdexcept>

// Stands for the real splash controller, registered under its class name, so that no check is
// sent to a service.
class FakeSplashController : public FakeController {
    Q_OBJECT
public:
    // The journal pointer must outlive the controller. Here it points at TestStartup::journal, and
    // the entries are prefixed "Splash".
    explicit FakeSplashController(QStringList *j)
        : FakeController(QStringLiteral("Splash"), j) {}
};

class TestStartup : public QObject {
    Q_OBJECT

    QStringList journal;

private slots:
    // Clears the registry after the last test so the fake controller is not left registered.
    void cleanupTestCase() { Registry::instance()->reset(); }

    // The default probe succeeds, and success is an empty error text.
    void workingEngineGivesNoErrorText() { QCOMPARE(Startup::prepareDatabaseEngine(), QString()); }

    void failingProbeBuildsTheErrorText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("std exception") << 0 << QStringLiteral("disk I/O error");
        QTest::newRow("unknown throw") << 1 << QStringLiteral("unknown error");
    }
    // Kind 0 throws a std::runtime_error and kind 1 throws an int. The expected message is the
    // exception's what() for the first and "unknown error" for the second.
    void failingProbeBuildsTheErrorText() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Besides silencing the warning, QTest fails the function if no such warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to init")));
        const QString text = Startup::prepareDatabaseEngine([kind] {
            if (kind == 0)
                throw std::runtime_error("disk I/O error");
            throw 42;
        });
        // The text is laid out as label, message, a blank line, "Stack trace: ", then the trace.
        const qsizetype gap = text.indexOf(QStringLiteral("\n\nStack trace: "));
        QVERIFY(gap > 0);
        QVERIFY(text.startsWith(QStringLiteral("Failed to initialize the database engine: ")));
        // section(": ", 1) keeps everything after the first ": ". For "Failed to initialize the
        // database engine: disk I/O error" that is "disk I/O error".
        QCOMPARE(text.left(gap).section(QStringLiteral(": "), 1), message);
        // 15 is the length of "\n\nStack trace: " (2 newlines plus 13 characters), so the text
        // must run at least one character past that label.
        QVERIFY(text.size() > gap + 15); // a trace follows the label
    }

    void errorScreenAnswersRootAndContinueRunsTheCheckAgain() {
        auto *nav = Navigator::instance();
        auto *registry = Registry::instance();
        // A start with an error message still opens "/splash" alone.
        AppFrame::instance()->start(QStringLiteral("boom"), nav, registry);
        QCOMPARE(nav->names(), QStringList{QStringLiteral("/splash")});
        // The binding of "/splash" made the real controller; the stand-in takes its place.
        registry->reset();
        // Registered under SplashController's meta-object, so a lookup for that class finds the
        // fake.
        registry->putPermanent(&SplashController::staticMetaObject,
                               new FakeSplashController(&journal));

        nav->clearAndOpen(QStringLiteral("/"));
        QVERIFY(
            nav->stack().last().source.toString().endsWith(QStringLiteral("app/ErrorHandler.qml")));
        // "/" keeps answering with the error screen after every sign-in check; each entry of
        // "/splash" runs the check.
        nav->clearAndOpen(QStringLiteral("/splash"));
        // QTRY waits, since the controller's init may run later than the navigation call.
        QTRY_COMPARE(journal, QStringList{QStringLiteral("Splash:init")});
        journal.clear();
        nav->clearAndOpen(QStringLiteral("/"));
        QVERIFY(
            nav->stack().last().source.toString().endsWith(QStringLiteral("app/ErrorHandler.qml")));

        // Continuing clears back to "/splash" alone, and entering it runs the check once more.
        AppFrame::instance()->continueAfterError();
        QCOMPARE(nav->names(), QStringList{QStringLiteral("/splash")});
        QTRY_COMPARE(journal, QStringList{QStringLiteral("Splash:init")});
    }

    void copyErrorCopiesAndTellsSo() {
        // The snackbar count is read before the call so that exactly one new message can be
        // checked.
        const int shownBefore = Snackbar::instance()->shownCount();
        AppFrame::instance()->copyError();
        // "boom" is the error text given to start() in the test before this one.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("boom"));
        QCOMPARE(Snackbar::instance()->shownCount(), shownBefore + 1);
        QCOMPARE(Snackbar::instance()->title(), QStringLiteral("Info"));
        QCOMPARE(Snackbar::instance()->message(),
                 QStringLiteral("Error message ready to be reported"));
        QCOMPARE(Snackbar::instance()->color(), QColor(0xBB, 0xDE, 0xFB));
    }

    void exitAppEndsWithStatusZero() {
        // A zero-delay timer calls exitApp only once exec() has started the event loop. exec()
        // then returns the status, expected to be 0.
        QTimer::singleShot(0, AppFrame::instance(), &AppFrame::exitApp);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
