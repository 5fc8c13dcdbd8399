#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one floating snack bar at the top of the window. A new one first closes the one that
// shows (its slide-out), then slides in and stays for five seconds.
class Snackbar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QColor color READ color NOTIFY contentChanged)
    Q_PROPERTY(int slideMs READ slideMs CONSTANT)

public:
    static constexpr int kShowMs = 5000;
    static constexpr int kSlideMs = 200;

    static Snackbar *instance();
    static Snackbar *create(QQmlEngine *, QJSEngine *);
    // No default constructor: QML would make a second instance of a default-constructible
    // singleton.
    explicit Snackbar(QObject *parent);

    // A snack bar on the colour, with an optional title line above the message.
    Q_INVOKABLE void show(const QColor &backgroundColor, const QString &message,
                          const QString &title = {});
    Q_INVOKABLE void close();

    [[nodiscard]] bool isVisible() const { return m_visible; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] int slideMs() const { return kSlideMs; }
    // How many snack bars have been shown in this run; lets tests tell one from the next.
    [[nodiscard]] int shownCount() const { return m_shown; }
    // Nothing shows, slides out or waits to be shown.
    [[nodiscard]] bool isIdle() const {
        return !m_visible && !m_pending && !m_slideOutTimer.isActive();
    }

    // Shorthands for the two colours the screens use.
    Q_INVOKABLE void failure(const QString &message, const QString &title = {});
    Q_INVOKABLE void success(const QString &message, const QString &title = {});

signals:
    void visibleChanged();
    void contentChanged();

private:
    void present();

    bool m_visible = false;
    QString m_title, m_message;
    QColor m_color;
    QString m_nextTitle, m_nextMessage;
    QColor m_nextColor;
    bool m_pending = false;
    int m_shown = 0;
    QTimer m_hideTimer;
    QTimer m_slideOutTimer;
};
