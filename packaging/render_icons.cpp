// Draws the application's icon at the sizes the desktop's icon theme looks for, from the one
// vector logo, so the pictures in the package never drift from it:
//   render-icons LOGO.svg OUT_DIR NAME SIZE...
// writes OUT_DIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png for every SIZE.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[]) {
    // Only pictures are drawn: no display is needed, wherever the build runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fputs("usage: render-icons LOGO.svg OUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer logo(args.at(1));
    if (!logo.isValid()) {
        std::fprintf(stderr, "render-icons: %s is not a readable SVG picture\n",
                     qPrintable(args.at(1)));
        return 1;
    }
    const QDir out(args.at(2));
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "render-icons: %s is not a size\n", qPrintable(args.at(i)));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        logo.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        const QString path =
            out.filePath(folder + QLatin1Char('/') + args.at(3) + QStringLiteral(".png"));
        if (!out.mkpath(folder) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "render-icons: %s could not be written\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
