#include "app/single_instance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Two copies of the application must never run for one user: the second would sign in, refresh
// and write tokens over those of the first. The real executable, started twice.
class TestSecondInstance : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        env.insert(u"LOCALAPPDATA"_s, home.filePath(u"local"_s));
        env.insert(u"TORAVI_API_URL"_s, u"http://127.0.0.1:9"_s); // nothing listens there
        return env;
    }
    std::unique_ptr<QProcess> startApp() const {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment());
        p->start(QStringLiteral(TORAVI_APP_BIN), {});
        return p;
    }
    // The running copy, as a later one reaches it.
    SingleInstance probe() const { return SingleInstance(home.filePath(u"data/velanto-toravi"_s)); }
    static void stop(QProcess &p) {
        p.kill();
        p.waitForFinished(10000);
    }

private slots:
    void aSecondStartRaisesTheFirstAndEnds() {
        auto first = startApp();
        QVERIFY(first->waitForStarted(10000));
        // Ready once it answers on its socket; answering also brings its window forward.
        QTRY_VERIFY_WITH_TIMEOUT(probe().notifyRunning(), 30000);

        auto second = startApp();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(second->readAllStandardError().contains("already running"), "no notice printed");
        QCOMPARE(first->state(), QProcess::Running);

        // A copy that died leaves its lock behind; the next start takes it over.
        stop(*first);
        auto third = startApp();
        QVERIFY(third->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(probe().notifyRunning(), 30000);
        QCOMPARE(third->state(), QProcess::Running);
        stop(*third);
    }
};

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "tst_second_instance.moc"
