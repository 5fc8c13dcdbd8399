#include "app/app_frame.h"
#include "app/app_setup.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/startup_log.h"
#include "config/command_line.h"
#include "config/settings.h"
#include "reader/book_files.h"
#include "shared/vector_images.h"
#include "shell/api_shell.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "sql/sql_helper.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

namespace {

// The answers that need no window: a terminal without a display gets them too.
int answerInTerminal(const CommandLine &command, const QStringList &arguments) {
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(qPrintable(CommandLine::versionLine()), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "velanto-toravi: %s\nTry 'velanto-toravi --help' for the options.\n",
                     qPrintable(command.problem));
        return 2;
    case CommandLine::Action::PrintSettings:
    case CommandLine::Action::Run:
        break;
    }
    QString error;
    if (!Settings::instance()->load(arguments, &error)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(CommandLine::usage()));
        return 2;
    }
    std::fputs(qPrintable(Settings::instance()->printable()), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine command = CommandLine::parse(args);
        command.action != CommandLine::Action::Run) {
        QCoreApplication terminal(argc, argv);
        return answerInTerminal(command, args);
    }

    QGuiApplication app(argc, argv);
    AppSetup::initApplication();
    QString error;
    if (!Settings::instance()->load(args, &error)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(CommandLine::usage()));
        return 2;
    }

    // A second copy would sign in, refresh and write tokens over those of the running one.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.acquire()) {
        const bool shown = instance.notifyRunning();
        std::fputs(shown
                       ? "VELANTO TORAVI is already running; its window was brought to the front.\n"
                       : "VELANTO TORAVI is already running.\n",
                   stderr);
        return 0;
    }

    const QString errorText = Startup::prepareDatabaseEngine();
    AppFrame::instance()->start(errorText, Navigator::instance(), Registry::instance());
    ApiShell::connectNavigator();

    QQmlApplicationEngine engine;
    AppSetup::prepareEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(AppSetup::mainQml());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst());
    QObject::connect(&instance, &SingleInstance::activationRequested, window, [window] {
        if (window->visibility() == QWindow::Minimized || !window->isVisible())
            window->showNormal();
        window->raise();
        window->requestActivate();
    });
    qCInfo(lcStartup).noquote() << "VELANTO TORAVI started, API root"
                                << Settings::instance()->apiUrl();
    // The wait a member sees at every start; the benchmark reads this line. The frame may be
    // swapped on the render thread.
    if (auto *quick = qobject_cast<QQuickWindow *>(window))
        QObject::connect(
            quick, &QQuickWindow::frameSwapped, quick,
            [sinceStart] {
                qCInfo(lcStartup).noquote()
                    << QStringLiteral("First frame drawn, %1 ms after start")
                           .arg(sinceStart.elapsed());
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));

    QTimer::singleShot(0, &app, [&errorText] {
        VectorImages::warm();
        // This copy is the only one running: no download of another is under way.
        BookFiles::removeDownloadLeftovers(BookFiles::cacheFolder());
        // Open the local database once the first frame is up, so a damaged or unreachable file
        // is reported in the log at start and not in the middle of reading.
        if (errorText.isEmpty())
            (void)sqlHelper().db();
    });
    const int rc = app.exec();
    Registry::instance()->reset();
    return rc;
}
