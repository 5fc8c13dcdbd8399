#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class QJSEngine;
class QQmlEngine;

class Navigator;

// What the buttons of the update screen do. The route has no binding, so its two actions live
// in this small singleton.
class UpdateNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UpdateNotice *instance();
    static UpdateNotice *create(QQmlEngine *, QJSEngine *);

    // "Perbarui Sekarang": the update link of the settings, in the browser.
    Q_INVOKABLE bool updateNow();
    // "Perbarui Nanti": home when signed in, library sign-in otherwise.
    Q_INVOKABLE void updateLater();

    // Where "Perbarui Nanti" leads, from the stored "isLogin".
    static QCoro::Task<QString> routeAfterLater();
    // Clears the stack of the navigator (the application's own when none) to that route.
    static QCoro::Task<> updateLaterAsync(Navigator *navigator = nullptr);

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit UpdateNotice(QObject *parent)
        : QObject(parent) {}
};
