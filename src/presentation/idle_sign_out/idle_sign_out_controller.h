#pragma once

#include "shell/controller.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

class Navigator;

// On a computer shared by a class, a student who walks away stays signed in for the next one to
// find. After a while without input a dialog counts down, and unless "Tetap Masuk" is pressed
// the student is signed out like with "Keluar". Watches the input of the whole application.
class IdleSignOutController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the one IdleSignOutController of a shared computer")
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY secondsLeftChanged)

public:
    static constexpr int kCountdownSeconds = 60;

    // `idleMs`: time without input before the question; without a navigator, the application's.
    explicit IdleSignOutController(int idleMs, Navigator *navigator = nullptr,
                                   QObject *parent = nullptr);

    // Input anywhere in the application starts the wait again (not while the question shows: it
    // is answered by its button only).
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Something happened that counts as the student's presence.
    void noteInput();

    // "Tetap Masuk".
    Q_INVOKABLE void stay();

    [[nodiscard]] int secondsLeft() const { return m_secondsLeft; }
    [[nodiscard]] QString countdownText() const;
    [[nodiscard]] bool isAsking() const { return m_secondsLeft > 0; }
    [[nodiscard]] bool isCountingDown() const { return m_tick.isActive(); }
    // Tests shorten the count (a real second each).
    void setCountdownSeconds(int seconds) { m_countdown = seconds; }

signals:
    void secondsLeftChanged();
    // The wait without input ran out (whether or not there was anyone to ask).
    void idleReached();

private:
    void idle();
    void tick();
    [[nodiscard]] bool signedInScreenShows() const;

    QTimer m_idle;
    QTimer m_tick;
    int m_countdown = kCountdownSeconds;
    int m_secondsLeft = 0;
};
