// The peer of the start-up measure: the least a Qt Quick program does before its first frame, a
// window of the application's size with one Rectangle. It announces its first frame with the
// application's words, so that both are timed the same way.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[]) {
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 1280; height: 800; visible: true\n"
                    "    Rectangle { anchors.fill: parent; color: \"#2e7d32\" } }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [clock] {
            std::fprintf(stderr, "First frame drawn, %lld ms after start\n", clock.elapsed());
            std::fflush(stderr);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    return app.exec();
}
