// Renders every shared control in its states to a PNG at a given width, offscreen, so a change
// of look can be reviewed without running the application.
#include "app/app_setup.h"
#include "config/settings.h"
#include "theme/app_theme.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Registers the statically linked QML module's types before any QML is loaded.
Q_IMPORT_QML_PLUGIN(ToraviPlugin)

namespace {

// Stand-in covers served from a local folder laid out like the service's public assets.
void writeCovers(const QString &root) {
    // Covers go under root/asset/public; main later points apiUrl at root as a file URL.
    const QString dir = root + QStringLiteral("/asset/public");
    QDir().mkpath(dir);
    const QList<std::pair<const char *, QColor>> covers{{"cover-a", QColor(0x2E7D32)},
                                                        {"cover-b", QColor(0x6A1B9A)}};
    for (const auto &[name, color] : covers) {
        // Each cover is 300×400 and solid-coloured, with a lighter circle and two near-white bars
        // so the image is recognisable when scaled.
        QImage img(300, 400, QImage::Format_RGB32);
        img.fill(color);
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(color.lighter(140));
        p.drawEllipse(QPointF(220, 90), 110, 110);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(30, 250, 200, 18);
        p.drawRect(30, 280, 140, 12);
        p.end();
        // The file name has no suffix, so the format has to be named explicitly.
        img.save(dir + u'/' + QLatin1String(name), "PNG");
    }
}

} // namespace

int main(int argc, char *argv[]) {
    // Offscreen is only the default; a platform set by the caller is left alone. It must be set
    // before QGuiApplication is constructed, because the platform is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppSetup::initApplication();

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Renders the shared controls to a PNG."));
    p.addHelpOption();
    QCommandLineOption width(QStringLiteral("width"), QStringLiteral("window width"),
                             QStringLiteral("W"), QStringLiteral("800"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write"),
                           QStringLiteral("FILE"), QStringLiteral("gallery.png"));
    QCommandLineOption color(QStringLiteral("color"), QStringLiteral("library colour name"),
                             QStringLiteral("NAME"));
    p.addOptions({width, out, color});
    p.process(app);

    // The temporary folder is deleted when assets goes out of scope, which happens after exec
    // returns, so the covers stay available for the whole render.
    QTemporaryDir assets;
    writeCovers(assets.path());
    Settings::Values values = Settings::instance()->values();
    values.apiUrl = QUrl::fromLocalFile(assets.path()).toString();
    Settings::instance()->setValues(values);
    // Without --color the theme keeps its current library colour.
    if (p.isSet(color))
        AppTheme::instance()->changePerpusTheme(p.value(color));

    QQuickView view;
    AppSetup::prepareEngine(*view.engine());
    view.setColor(QColor(AppTheme::kBackground));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(TORAVI_GALLERY_QML)));
    // A QML load error or a missing root item ends the tool with exit code 1 before any window is
    // shown.
    if (view.status() != QQuickView::Ready || !view.rootObject())
        return 1;
    // A non-numeric --width becomes 0 through toInt.
    const int w = p.value(width).toInt();
    view.resize(w, 800);
    view.show();

    QElapsedTimer clock;
    clock.start();
    QImage last;
    int stable = 0;
    QTimer tick;
    tick.setInterval(200);
    int rc = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The window grows to the content's implicit height, never below 200, so the whole gallery
        // fits into a single grab.
        const int h = qMax(200, int(view.rootObject()->implicitHeight()));
        if (view.height() != h)
            view.resize(w, h);
        const QImage now = view.grabWindow();
        // Only the image size is compared, not the pixels, so stability here means the height has
        // stopped changing; any resize resets the count.
        stable = (!now.isNull() && now.size() == last.size()) ? stable + 1 : 0;
        last = now;
        // Saves after four equal-sized grabs (at least 0.8 s) once more than 1.5 s have passed, or
        // unconditionally after 6 s.
        if ((stable >= 4 && clock.elapsed() > 1500) || clock.elapsed() > 6000) {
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
