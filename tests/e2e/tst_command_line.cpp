/*
 * Runs the built program as a child process with each row's arguments and checks its exit code and
 * the text it writes to standard output and standard error. The data rows expect exit code 0 for
 * help, version and printed settings, and exit code 2 for a refused start. The child gets an
 * environment with no display and with its configuration, data and cache folders inside a
 * temporary directory, so the user's stored settings cannot change the answers. A refused start
 * must also leave standard output empty.
 */
#include "config/version.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The installed program run from a terminal: the answers that need no window come without a
// display, and an option nobody understands stops the start.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // A terminal with no display at all: a program that opened the window system would abort.
    QProcessEnvironment terminalWithoutDisplay() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        // With xcb forced and no display variable, any attempt to open the window system fails, so
        // a row that passes shows its answer came without a window.
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // The configuration, data and cache folders are pointed into the temporary directory, so
        // values saved by an earlier run cannot reach --print-settings.
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        // Removing this variable leaves the argument on the command line as the only source of
        // api-url.
        env.remove(u"TORAVI_API_URL"_s);
        return env;
    }

private slots:
    void answersInATerminal_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The expected version line is built from the same version macro the program is built
        // with, so the row follows any change to it.
        const QString version = u"VELANTO TORAVI "_s + QLatin1StringView(TORAVI_VERSION_NAME);
        QTest::newRow("help") << QStringList{u"--help"_s} << 0
                              << u"Usage: velanto-toravi [options]"_s << QString();
        QTest::newRow("help lists the version option")
            << QStringList{u"-h"_s} << 0 << u"--version"_s << QString();
        QTest::newRow("version") << QStringList{u"--version"_s} << 0 << version << QString();
        QTest::newRow("window-system option let through")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << 0 << version
            << QString();
        // The argument ends with a slash and the expected line has none, so this row expects the
        // printed value without it.
        QTest::newRow("settings in force")
            << QStringList{u"--print-settings"_s, u"--api-url"_s, u"http://127.0.0.1:9/"_s} << 0
            << u"api-url=http://127.0.0.1:9\n"_s << QString();
        // An empty expected output matches anything, so for refused rows only the empty-output
        // check at the end constrains standard output.
        QTest::newRow("a setting's bad value")
            << QStringList{u"--print-settings"_s, u"--shared-computer=maybe"_s} << 2 << QString()
            << u"shared-computer (\"maybe\")"_s;
        QTest::newRow("a setting without its value")
            << QStringList{u"--print-settings"_s, u"--api-url"_s} << 2 << QString()
            << u"Option --api-url needs a value"_s;
        QTest::newRow("misspelt option")
            << QStringList{u"--verison"_s} << 2 << QString() << u"Unknown option: --verison"_s;
        QTest::newRow("unknown short option")
            << QStringList{u"-x"_s} << 2 << QString() << u"Unknown option: -x"_s;
        QTest::newRow("stray argument")
            << QStringList{u"buku.pdf"_s} << 2 << QString() << u"Unexpected argument: buku.pdf"_s;
        QTest::newRow("unknown option beside a known one")
            << QStringList{u"--shared-computer"_s, u"--fullscreen"_s} << 2 << QString()
            << u"Unknown option: --fullscreen"_s;
    }

    void answersInATerminal() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess app;
        app.setProcessEnvironment(terminalWithoutDisplay());
        app.start(QStringLiteral(TORAVI_APP_BIN), arguments);
        // Waits at most 30 seconds; a program that hangs fails here instead of blocking the run.
        QVERIFY(app.waitForFinished(30000));
        const QString stdOut = QString::fromLocal8Bit(app.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(app.readAllStandardError());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        // Prints standard error on failure, so a wrong exit code shows the program's own
        // complaint.
        QVERIFY2(app.exitCode() == exitCode, qPrintable(stdErr));
        // QString::contains with an empty string is true, so rows that give QString() place no
        // demand on that stream here.
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        if (exitCode != 0)
            QVERIFY2(stdOut.isEmpty(), "a refused start printed to standard output");
    }
};

// The test itself needs no window, only an event loop for QProcess.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
