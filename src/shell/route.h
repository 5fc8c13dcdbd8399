#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class Registry;

// One entry of the route table: the screen it shows (a QML file of the module) and the binding
// that registers the screen's controller when the route is entered.
struct RouteDef {
    QString name;
    QString screen; // QML file, relative to the module ("presentation/splash/SplashPage.qml")
    QString bindingName;
    std::function<void(Registry &)> binding;
};

using RouteTable = QList<RouteDef>;
