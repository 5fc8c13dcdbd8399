#pragma once

#include "shell/routes.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class Navigator;
class Registry;

// The application frame: route table, root binding, initial route and the start-up error that
// "/" answers with when the database engine could not be prepared.
class AppFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)

public:
    static AppFrame *instance();
    static AppFrame *create(QQmlEngine *, QJSEngine *);

    // Installs the routes, runs the root binding and opens the initial route. Tools that show
    // one screen open theirs instead, so that the start-up check does not lead elsewhere.
    void start(const QString &errorText, Navigator *navigator, Registry *registry,
               const QString &initialRoute = Routes::splash);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool hasError() const { return !m_errorText.isEmpty(); }

    // Actions of the start-up error dialog.
    Q_INVOKABLE void copyError();
    Q_INVOKABLE void continueAfterError();
    Q_INVOKABLE void exitApp();

private:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit AppFrame(QObject *parent)
        : QObject(parent) {}
    QString m_errorText;
    Navigator *m_navigator = nullptr;
    Registry *m_registry = nullptr;
};
