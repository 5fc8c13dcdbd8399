#include "app/app_frame.h"
#include "app/app_setup.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/startup_log.h"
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

int main(int argc, char *argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    AppSetup::initApplication();

    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs("Usage: velanto-toravi [options]\n", stdout);
        std::fputs(qPrintable(Settings::helpText()), stdout);
        return 0;
    }
    QString error;
    const bool printSettings = args.contains(QStringLiteral("--print-settings"));
    if (!Settings::instance()->load(
            QStringList(args).filter(QRegularExpression(QStringLiteral("^(?!--print-settings$)"))),
            &error)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(Settings::helpText()));
        return 2;
    }

    if (printSettings) {
        std::fputs(qPrintable(Settings::instance()->printable()), stdout);
        return 0;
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
