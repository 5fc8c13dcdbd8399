#pragma once

#include <QObject>
#include <QString>

#include <memory>

// A voice that reads text aloud. The system's speech engine stands behind it where the build
// has Qt's text-to-speech and the computer has an engine; tests give a voice of their own.
class Speaker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Why the voice cannot speak; empty when it can.
    [[nodiscard]] virtual QString unavailableReason() const = 0;
    [[nodiscard]] bool isAvailable() const { return unavailableReason().isEmpty(); }
    [[nodiscard]] virtual bool isSpeaking() const = 0;
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

    // The system's voice: a working one, or one that says why there is none.
    [[nodiscard]] static std::unique_ptr<Speaker> system();
    // This build can speak and the computer has a speech engine.
    [[nodiscard]] static bool hasSystemEngine();

signals:
    // Started or ended speaking, or lost its engine.
    void stateChanged();
};
