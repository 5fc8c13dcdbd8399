#include "app/app_setup.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(ToraviPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { AppSetup::initApplication(); }
    void qmlEngineAvailable(QQmlEngine *engine) { AppSetup::prepareEngine(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(toravi_qml, Setup)

#include "main.moc"
