/*
 * Declares the change-password form for QML: three password fields, the focused field's key, a
 * FormStatus for the button and error, and per-field hiding with eye tones. The setters store
 * text, onFormChange recomputes whether the button may be pressed, and resetPassword starts
 * submit. Submit hashes and sends the passwords, then stores the returned access token. Status and
 * focus changes both re-notify the three eye tones.
 */
#pragma once

#include "shared/form_status.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class Navigator;

// Change of the signed-in member's password: old, new and confirmation. On success the service
// hands out a new access token, which replaces the stored one; the refresh token stays.
class ChangePasswordController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY oldPasswordChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY
                   confirmPasswordChanged)
    // "oldPass", "newPass", "conPass", or empty.
    Q_PROPERTY(QString focus READ focus WRITE setFocus NOTIFY focusChanged)
    // "Kirim", and the error the three fields show.
    Q_PROPERTY(FormStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isOldObscure READ isOldObscure NOTIFY obscureChanged)
    Q_PROPERTY(bool isNewObscure READ isNewObscure NOTIFY obscureChanged)
    Q_PROPERTY(bool isConfirmObscure READ isConfirmObscure NOTIFY obscureChanged)
    // EyeTone of each field's eye icon.
    Q_PROPERTY(int oldEyeTone READ oldEyeTone NOTIFY eyeTonesChanged)
    Q_PROPERTY(int newEyeTone READ newEyeTone NOTIFY eyeTonesChanged)
    Q_PROPERTY(int confirmEyeTone READ confirmEyeTone NOTIFY eyeTonesChanged)

public:
    // These keys name the three fields. Focus holds one of them, and toggleObscure and eyeTone
    // compare against them; any other string is ignored by toggleObscure.
    static inline const QString kOld = QStringLiteral("oldPass");
    static inline const QString kNew = QStringLiteral("newPass");
    static inline const QString kConfirm = QStringLiteral("conPass");
    static inline const QString kChanged = QStringLiteral("Berhasil mengganti Password");
    // This is shown when the service accepted the new password but the returned token could not be
    // stored.
    static inline const QString kNotStored = QStringLiteral(
        "Password sudah diganti, tetapi sesi baru gagal disimpan. Silakan login kembali.");

    explicit ChangePasswordController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // The text argument is ignored, since readiness comes from the stored fields. Call it after
    // the setter has stored the new text.
    Q_INVOKABLE void onFormChange(const QString &text = {});
    // This runs submit through start. Submit returns early while loading, so repeated presses send
    // one request.
    Q_INVOKABLE void resetPassword() { start(submit()); }
    QCoro::Task<> submit();

    // Flips the hiding of one field ("oldPass", "newPass" or "conPass").
    Q_INVOKABLE void toggleObscure(const QString &field);

    [[nodiscard]] QString oldPassword() const { return m_old; }
    void setOldPassword(const QString &v);
    [[nodiscard]] QString newPassword() const { return m_new; }
    void setNewPassword(const QString &v);
    [[nodiscard]] QString confirmPassword() const { return m_confirm; }
    void setConfirmPassword(const QString &v);
    [[nodiscard]] QString focus() const { return m_focus; }
    void setFocus(const QString &field);
    [[nodiscard]] FormStatus status() const { return m_status.value(); }
    [[nodiscard]] int buttonState() const { return m_status.state(); }
    [[nodiscard]] bool isError() const { return m_status.isError(); }
    [[nodiscard]] QString errorMessage() const { return m_status.error(); }
    [[nodiscard]] bool isOldObscure() const { return m_oldObscure; }
    [[nodiscard]] bool isNewObscure() const { return m_newObscure; }
    [[nodiscard]] bool isConfirmObscure() const { return m_confirmObscure; }
    // Each tone is computed on read from the shared status and whether this field has focus, so it
    // keeps no state of its own.
    [[nodiscard]] int oldEyeTone() const { return eyeTone(kOld); }
    [[nodiscard]] int newEyeTone() const { return eyeTone(kNew); }
    [[nodiscard]] int confirmEyeTone() const { return eyeTone(kConfirm); }

signals:
    void oldPasswordChanged();
    void newPasswordChanged();
    void confirmPasswordChanged();
    void focusChanged();
    void statusChanged();
    void obscureChanged();
    void eyeTonesChanged();

protected:
    void setStatus(const FormStatus &status) { m_status.set(status); }

private:
    [[nodiscard]] int eyeTone(const QString &field) const;

    QString m_old, m_new, m_confirm, m_focus;
    // The callback emits statusChanged on every change, and the constructor chains that to
    // eyeTonesChanged.
    FormStatusField m_status{[this] { emit statusChanged(); }};
    // Every field starts hidden.
    bool m_oldObscure = true, m_newObscure = true, m_confirmObscure = true;
};
