#pragma once

#include <QList>
#include <QString>

#include <functional>

class Registry;
struct QMetaObject;

// One entry of the route table: the screen it shows (a QML file of the module), the type of the
// controller that the screen is handed as its `controller` property (none for screens without
// one), and the binding that registers controllers when the route is entered.
struct RouteDef {
    QString name;
    QString screen; // QML file, relative to the module ("presentation/splash/SplashPage.qml")
    const QMetaObject *controller = nullptr;
    std::function<void(Registry &)> binding;
};

using RouteTable = QList<RouteDef>;
