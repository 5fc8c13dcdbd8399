/*
 * Drives the change-password form. It decides when the button is enabled, hashes and sends the old
 * and new passwords, and stores the access token the service returns. The asynchronous submit
 * checks a QPointer after each await, so it can finish after the screen is gone. In that case only
 * the stored token and the snackbars still take effect.
 */
#include "presentation/change_password/change_password_controller.h"

#include "api/auth/auth_data.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/eye_tone.h"
#include "presentation/auth/signin_log.h"
#include "shared/form_failure.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

ChangePasswordController::ChangePasswordController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {
    // Each eye tone depends on both the focused field and the status, so a change to either
    // re-notifies all three tones.
    for (auto signal :
         {&ChangePasswordController::focusChanged, &ChangePasswordController::statusChanged})
        connect(this, signal, this, &ChangePasswordController::eyeTonesChanged);
}

int ChangePasswordController::eyeTone(const QString &field) const {
    return EyeTone::of(m_status.isError(), m_focus == field, m_status.isLoading());
}

// The button is enabled only when all three fields are filled, new equals confirmation, and new
// differs from old. For example, old "a", new "b", confirm "b" enables it, while new "a" disables
// it.
void ChangePasswordController::onFormChange(const QString &) {
    const bool ready = !m_old.isEmpty() && !m_new.isEmpty() && !m_confirm.isEmpty() &&
                       m_new == m_confirm && m_old != m_new;
    m_status.clearError(ready ? ButtonState::Enable : ButtonState::Disable);
}

QCoro::Task<> ChangePasswordController::submit() {
    // While a request is in flight a second press returns here, so only one change is sent.
    if (m_status.isLoading())
        co_return;
    // The awaits below may outlive the controller, so every later touch of its own state checks
    // self first.
    QPointer<ChangePasswordController> self(this);
    m_status.setState(ButtonState::Loading);
    // Both passwords are sent hashed by api::auth::hashString, never as typed.
    const auto response = co_await api::auth::changePassword(api::auth::hashString(m_old),
                                                             api::auth::hashString(m_new));
    // A failed request leaves the stored session untouched, and the error shows on the form if the
    // screen is still there.
    if (!response.data) {
        if (self)
            m_status.fail(FormFailure::text(response), ButtonState::Disable);
        co_return;
    }
    // From here on the service holds the new password, and the token it handed out is the
    // session's: it is stored even when the screen has gone meanwhile.
    const auto &token = response.data->token;
    // A missing token or access token yields an empty string, which is still written after the
    // warning.
    const QString access = token ? token->accessToken.value_or(QString()) : QString();
    if (access.isEmpty())
        qCWarning(lcSignIn) << "Password changed, but the answer carries no access token";
    const bool stored = co_await SharedPreferencesManager::writePref(PrefKey::access, access);
    // When the write fails, the member is told on the form if the screen is still open, otherwise
    // by a snackbar.
    if (!stored) {
        qCWarning(lcSignIn) << "The new access token could not be stored";
        if (self)
            m_status.fail(kNotStored, ButtonState::Disable);
        else
            Snackbar::instance()->failure(kNotStored);
        co_return;
    }
    Snackbar::instance()->success(kChanged);
    if (!self)
        co_return;
    m_status.setState(ButtonState::Enable);
    // The screen steps back only if it is still the current route, so another screen opened
    // meanwhile stays.
    if (navigator()->currentName() == Routes::resetPassword)
        navigator()->back();
}

void ChangePasswordController::toggleObscure(const QString &field) {
    if (field == kOld)
        m_oldObscure = !m_oldObscure;
    else if (field == kNew)
        m_newObscure = !m_newObscure;
    else if (field == kConfirm)
        m_confirmObscure = !m_confirmObscure;
    else
        return;
    // An unknown field key returns above without a signal.
    emit obscureChanged();
}

void ChangePasswordController::setOldPassword(const QString &v) {
    if (m_old == v)
        return;
    m_old = v;
    emit oldPasswordChanged();
}

void ChangePasswordController::setNewPassword(const QString &v) {
    if (m_new == v)
        return;
    m_new = v;
    emit newPasswordChanged();
}

void ChangePasswordController::setConfirmPassword(const QString &v) {
    if (m_confirm == v)
        return;
    m_confirm = v;
    emit confirmPasswordChanged();
}

void ChangePasswordController::setFocus(const QString &field) {
    if (m_focus == field)
        return;
    m_focus = field;
    emit focusChanged();
}
