#pragma once

#include "shell/guarded.h"

#include <QObject>

#include <qcoro/qcorotask.h>

class Navigator;
class Registry;
class Session;

// Base of every screen controller. The registry runs onInit() when it creates an instance and
// onClose() just before it disposes of it.
//
// Every controller gets the navigator the same way: handed in (tests give their own), else the
// application's. Operations that the screen starts run as coroutines through start(); each wait
// of an operation goes through guard(), which ends the operation when the controller is gone by
// then, because the member may leave the screen, and the registry dispose of the controller,
// while a request is on its way.
class Controller : public QObject {
    Q_OBJECT

public:
    explicit Controller(Navigator *navigator = nullptr, QObject *parent = nullptr);
    virtual void onInit() {}
    virtual void onClose() {}

    // Starts an operation without waiting for it: the task runs on by itself until its end and
    // frees itself then. Tests await the operation itself instead.
    template <typename T> static void start(QCoro::Task<T> &&task) {
        startOperation(std::move(task));
    }

protected:
    // Waits for `task`; the operation goes on only while this controller exists.
    template <typename T> QCoro::Task<T> guard(QCoro::Task<T> task) {
        return guarded(this, std::move(task));
    }

    [[nodiscard]] Navigator *navigator() const { return m_navigator; }
    // The registry the navigator works over: the one context a controller is given.
    [[nodiscard]] Registry *registry() const;
    // What the screens share: the session of that registry.
    [[nodiscard]] Session *session() const;

private:
    Navigator *m_navigator;
};
