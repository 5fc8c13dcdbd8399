#pragma once

#include <QObject>

// Base of every screen controller. The registry runs onInit() when it creates an instance and
// onClose() just before it disposes of it.
class Controller : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void onInit() {}
    virtual void onClose() {}
};
