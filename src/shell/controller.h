#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

class Navigator;
class Registry;
class Session;

// Base of every screen controller. The registry runs onInit() when it creates an instance and
// onClose() just before it disposes of it.
//
// Every controller gets the navigator the same way: handed in (tests give their own), else the
// application's. Operations that the screen starts run as coroutines through start(); after
// each wait an operation checks that the controller still exists (a QPointer to itself) before
// it touches it, because the member may leave the screen, and the registry dispose of the
// controller, while a request is on its way.
class Controller : public QObject {
    Q_OBJECT

public:
    explicit Controller(Navigator *navigator = nullptr, QObject *parent = nullptr);
    virtual void onInit() {}
    virtual void onClose() {}

    // Starts an operation without waiting for it: the task runs on by itself until its end and
    // frees itself then. Tests await the operation itself instead.
    template <typename T> static void start(QCoro::Task<T> &&task) {
        [](QCoro::Task<T> running) -> QCoro::Task<> {
            co_await std::move(running);
        }(std::move(task));
    }

protected:
    [[nodiscard]] Navigator *navigator() const { return m_navigator; }
    // The registry the navigator works over: the one context a controller is given.
    [[nodiscard]] Registry *registry() const;
    // What the screens share: the session of that registry.
    [[nodiscard]] Session *session() const;

private:
    Navigator *m_navigator;
};
