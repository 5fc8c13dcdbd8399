#pragma once

#include "shared/button_types.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What a form shows about one of its actions: the state of its button, whether the error shows
// and the error's text. Screens bind to it as one value (`controller.loginStatus.isError`).
class FormStatus {
    Q_GADGET
    QML_VALUE_TYPE(formStatus)
    Q_PROPERTY(ButtonState::Value state READ state CONSTANT)
    Q_PROPERTY(bool isError READ isError CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
    // The form is sending: its fields and its other buttons wait.
    Q_PROPERTY(bool loading READ isLoading CONSTANT)

public:
    FormStatus() = default;
    FormStatus(ButtonState::Value state, bool isError, QString error)
        : m_state(state)
        , m_isError(isError)
        , m_error(std::move(error)) {}

    [[nodiscard]] ButtonState::Value state() const { return m_state; }
    [[nodiscard]] bool isError() const { return m_isError; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool isLoading() const { return m_state == ButtonState::Loading; }

    friend bool operator==(const FormStatus &a, const FormStatus &b) {
        return a.m_state == b.m_state && a.m_isError == b.m_isError && a.m_error == b.m_error;
    }

private:
    ButtonState::Value m_state = ButtonState::Disable;
    bool m_isError = false;
    QString m_error;
};

// A controller's copy of one form's status. Every change goes through it and is announced once,
// through the notifier the controller hands in (the NOTIFY signal of its property).
class FormStatusField {
public:
    explicit FormStatusField(std::function<void()> changed)
        : m_changed(std::move(changed)) {}

    [[nodiscard]] const FormStatus &value() const { return m_value; }
    [[nodiscard]] ButtonState::Value state() const { return m_value.state(); }
    [[nodiscard]] bool isError() const { return m_value.isError(); }
    [[nodiscard]] QString error() const { return m_value.error(); }
    [[nodiscard]] bool isLoading() const { return m_value.isLoading(); }

    void set(const FormStatus &next) {
        if (next == m_value)
            return;
        m_value = next;
        m_changed();
    }
    void setState(ButtonState::Value state) { set({state, m_value.isError(), m_value.error()}); }
    // The error shows with this text, and the button takes `state`.
    void fail(const QString &text, ButtonState::Value state) { set({state, true, text}); }
    // An edit of the form: the error goes, its text with it, and the button takes `state`.
    void clearError(ButtonState::Value state) { set({state, false, {}}); }
    // The same, but the text stays where it was, no longer shown.
    void hideError(ButtonState::Value state) { set({state, false, m_value.error()}); }

private:
    FormStatus m_value;
    std::function<void()> m_changed;
};
