// Renders one route of the application to a PNG at a given window size, offscreen.
#include "app/app_frame.h"
#include "app/app_setup.h"
#include "config/settings.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "theme/app_text_style.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

// Registers the statically linked QML module's types before the main QML is loaded.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

int main(int argc, char *argv[]) {
    // Offscreen is only the default and must be set before QGuiApplication is constructed, because
    // the platform is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppSetup::initApplication();

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Renders a route of VELANTO TORAVI to a PNG."));
    p.addHelpOption();
    QCommandLineOption route(QStringLiteral("route"), QStringLiteral("route to open"),
                             QStringLiteral("ROUTE"), QStringLiteral("/splash"));
    QCommandLineOption arg(QStringLiteral("arg"), QStringLiteral("route argument as JSON"),
                           QStringLiteral("JSON"));
    QCommandLineOption width(QStringLiteral("width"), QStringLiteral("window width"),
                             QStringLiteral("W"), QStringLiteral("1280"));
    QCommandLineOption height(QStringLiteral("height"), QStringLiteral("window height"),
                              QStringLiteral("H"), QStringLiteral("800"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write"),
                           QStringLiteral("FILE"), QStringLiteral("shot.png"));
    QCommandLineOption apiUrl(QStringLiteral("api-url"), QStringLiteral("API root"),
                              QStringLiteral("URL"));
    QCommandLineOption startupError(QStringLiteral("startup-error"),
                                    QStringLiteral("show the start-up error screen with TEXT"),
                                    QStringLiteral("TEXT"));
    QCommandLineOption settle(QStringLiteral("settle-ms"),
                              QStringLiteral("longest wait for loading to settle"),
                              QStringLiteral("MS"), QStringLiteral("4000"));
    QCommandLineOption textSize(QStringLiteral("text-size"),
                                QStringLiteral("text size in percent (100, 125 or 150)"),
                                QStringLiteral("PERCENT"), QStringLiteral("100"));
    p.addOptions({route, arg, width, height, out, apiUrl, startupError, settle, textSize});
    p.process(app);

    // Only --api-url is passed on to Settings::load, in the same flag form; without it Settings
    // loads from an empty list.
    QStringList settingsArgs;
    if (p.isSet(apiUrl))
        settingsArgs << QStringLiteral("--api-url") << p.value(apiUrl);
    Settings::instance()->load(settingsArgs);
    // A value that setPercent refuses ends the tool with exit code 2; a non-numeric value reaches
    // setPercent as 0 through toInt.
    if (!AppTextStyle::setPercent(p.value(textSize).toInt())) {
        std::fprintf(stderr, "--text-size takes 100, 125 or 150\n");
        return 2;
    }

    QString errorText;
    if (p.isSet(startupError))
        errorText = p.value(startupError);
    // --startup-error overrides --route and always opens "/".
    const QString target = p.isSet(startupError) ? QStringLiteral("/") : p.value(route);
    // Another route than "/splash" opens at once: the splash's sign-in check would lead away.
    const RouteTable routes = AppRoutes::pages();
    // The target must name a page in the route table, otherwise the tool exits with code 2 before
    // anything is started.
    const bool known = std::any_of(routes.cbegin(), routes.cend(),
                                   [&](const RouteDef &r) { return r.name == target; });
    if (!known) {
        std::fprintf(stderr, "Unknown route %s\n", qPrintable(target));
        return 2;
    }
    // errorText stays empty unless --startup-error was given.
    AppFrame::instance()->start(errorText, Navigator::instance(), Registry::instance(), target);

    QVariant argument;
    if (p.isSet(arg)) {
        QJsonParseError err;
        // Invalid JSON ends the tool with exit code 2 and prints the parser's message.
        const auto doc = QJsonDocument::fromJson(p.value(arg).toUtf8(), &err);
        if (err.error != QJsonParseError::NoError) {
            std::fprintf(stderr, "--arg is not JSON: %s\n", qPrintable(err.errorString()));
            return 2;
        }
        argument = doc.toVariant();
    }
    // Only when an argument was given is the navigator reset to the target with that argument;
    // otherwise the route passed to start stands.
    if (argument.isValid())
        Navigator::instance()->clearAndOpen(target, argument);

    QQmlApplicationEngine engine;
    AppSetup::prepareEngine(engine);
    // If the main QML produces no root object, the tool exits with code 1.
    engine.load(AppSetup::mainQml());
    if (engine.rootObjects().isEmpty())
        return 1;
    // The first root object is used as the window, and the following calls rely on the cast
    // succeeding.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    // Lowering the minimum size to 1×1 keeps small --width or --height values from being raised by
    // the window's own minimum.
    window->setMinimumSize({1, 1});
    window->resize(p.value(width).toInt(), p.value(height).toInt());

    // Loading settles when nothing has changed on screen for a while, or at the deadline.
    const int deadline = p.value(settle).toInt();
    QElapsedTimer clock;
    clock.start();
    QImage last;
    int stableFrames = 0;
    QTimer tick;
    tick.setInterval(250);
    int rc = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QImage now = window->grabWindow();
        // Unlike the gallery, whole images are compared, so any pixel change, such as a spinner,
        // resets the count.
        stableFrames = (!now.isNull() && now == last) ? stableFrames + 1 : 0;
        last = now;
        // With the 250 ms tick, three identical grabs after more than 1.2 s finish early;
        // otherwise --settle-ms (4000 by default) forces the save.
        if ((stableFrames >= 3 && clock.elapsed() > 1200) || clock.elapsed() > deadline) {
            tick.stop();
            if (!now.save(p.value(out))) {
                std::fprintf(stderr, "Could not write %s\n", qPrintable(p.value(out)));
                rc = 1;
            }
            // Exit code 1 only if the PNG could not be written.
            QCoreApplication::exit(rc);
        }
    });
    tick.start();
    return app.exec();
}
