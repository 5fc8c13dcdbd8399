/*
 * Declares the controller that QML drives for member sign-in, password reset and registration. It
 * exposes the shared field texts as read-write properties, the three form statuses, and values
 * derived from them (confirmProblem, passwordEyeTone, the library texts). Each computed property's
 * change signal is emitted through connections made in the constructor. The Q_INVOKABLE handlers
 * recompute a form's status on every edit, and onSubmit... starts the matching coroutine.
 */
#pragma once

#include "api/perpustakaan/perpustakaan_model.h"
#include "shared/form_status.h"
#include "shell/controller.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// Member sign-in, password-reset request and registration. One instance serves the sign-in and
// the registration screens, so both show the same user name, password and e-mail.
class AuthUserController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isForgot READ isForgot WRITE setIsForgot NOTIFY isForgotChanged)
    Q_PROPERTY(bool isForgotSent READ isForgotSent WRITE setIsForgotSent NOTIFY isForgotSentChanged)

    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    // The registration's repeat of the password, and what is wrong with it ("" when it matches);
    // the problem follows both texts.
    Q_PROPERTY(QString passwordConfirm READ passwordConfirm WRITE setPasswordConfirm NOTIFY
                   passwordConfirmChanged)
    Q_PROPERTY(QString confirmProblem READ confirmProblem NOTIFY confirmProblemChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString nama READ nama WRITE setNama NOTIFY namaChanged)
    Q_PROPERTY(QString noTelepon READ noTelepon WRITE setNoTelepon NOTIFY noTeleponChanged)

    Q_PROPERTY(bool isObscure READ isObscure NOTIFY isObscureChanged)
    Q_PROPERTY(bool isPasswordFocused READ isPasswordFocused NOTIFY isPasswordFocusedChanged)
    Q_PROPERTY(
        QString jenisKelamin READ jenisKelamin WRITE setJenisKelamin NOTIFY jenisKelaminChanged)
    Q_PROPERTY(QStringList jenisKelaminOptions READ jenisKelaminOptions CONSTANT)

    Q_PROPERTY(bool hasPerpustakaan READ hasPerpustakaan NOTIFY perpustakaanChanged)
    Q_PROPERTY(QString libraryName READ libraryName NOTIFY perpustakaanChanged)
    Q_PROPERTY(QUrl libraryLogoUrl READ libraryLogoUrl NOTIFY perpustakaanChanged)

    // "Masuk", "Kirim" and "Daftar" with the error each form shows.
    Q_PROPERTY(FormStatus loginStatus READ loginStatus NOTIFY loginStatusChanged)
    Q_PROPERTY(FormStatus forgotStatus READ forgotStatus NOTIFY forgotStatusChanged)
    Q_PROPERTY(FormStatus registerStatus READ registerStatus NOTIFY registerStatusChanged)

    // Colour of the sign-in password's eye icon (EyeTone).
    Q_PROPERTY(int passwordEyeTone READ passwordEyeTone NOTIFY passwordEyeToneChanged)

public:
    // The error when the signed-in account's role is not the member role.
    static inline const QString kMemberOnly =
        QStringLiteral("Aplikasi khusus Anggota Perpustakaan");
    // The error when the answer lacks a token or the library id.
    static inline const QString kIncompleteAnswer =
        QStringLiteral("Jawaban server tidak lengkap. Silakan coba lagi.");
    // The error when the preferences write fails.
    static inline const QString kNotStored =
        QStringLiteral("Gagal menyimpan data login. Silakan coba lagi.");
    // The registration error when the chosen library has no code.
    static inline const QString kNoLibraryCode = QStringLiteral(
        "Kode perpustakaan tidak ditemukan. Silakan kembali dan pilih perpustakaan.");
    // The registration's success snack bar.
    static inline const QString kRegistered =
        QStringLiteral("Registrasi berhasil! Silakan login dengan akun Anda.");
    // The initial gender, the first option, and what clearing the registration form restores.
    static inline const QString kDefaultJenisKelamin = QStringLiteral("Laki-Laki");

    explicit AuthUserController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Fills the user name last used on this device and takes the library the route carries.
    void onInit() override;

    // The chosen library, from the route's argument (a map of the library record's JSON form).
    // Anything else leaves no library chosen.
    Q_INVOKABLE void setLibraryArgument(const QVariant &argument);
    // Also accepts nullopt, which clears the library; emits perpustakaanChanged on every call.
    void setPerpustakaan(std::optional<api::perpustakaan::Perpustakaan> library);
    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &perpustakaan() const {
        return m_perpustakaan;
    }

    // The text argument is unused; its default lets QML call these handlers without one.
    Q_INVOKABLE void onLoginFormChange(const QString &text = {});
    Q_INVOKABLE void onForgotFormChange(const QString &text = {});
    Q_INVOKABLE void onRegisterFormChange(const QString &text = {});
    // With no value setPasswordFocus does nothing, while toggleObscure flips the state.
    Q_INVOKABLE void setPasswordFocus(const QVariant &focused = {});
    Q_INVOKABLE void toggleObscure(const QVariant &value = {});

    // Each starts its coroutine through start() and returns at once; the outcome appears in the
    // form status.
    Q_INVOKABLE void onSubmitLogin() { start(submitLogin()); }
    Q_INVOKABLE void onSubmitForgot() { start(submitForgot()); }
    Q_INVOKABLE void onSubmitRegister() { start(submitRegister()); }
    QCoro::Task<> loadStoredUsername();
    QCoro::Task<> submitLogin();
    QCoro::Task<> submitForgot();
    QCoro::Task<> submitRegister();

    // "Kembali" of the sign-in form: default colours, back to the library code.
    Q_INVOKABLE void backToLibrary();
    // "Daftar Akun".
    Q_INVOKABLE void openRegister();

    // Messages under the registration's password and confirmation fields; empty for none.
    Q_INVOKABLE [[nodiscard]] QString _validatePassword(const QString &text) const;
    [[nodiscard]] QString passwordConfirm() const { return m_passwordConfirm; }
    void setPasswordConfirm(const QString &text);
    [[nodiscard]] QString confirmProblem() const;
    // Run after a successful registration.
    void _clearRegisterForm();

    [[nodiscard]] bool isForgot() const { return m_isForgot; }
    void setIsForgot(bool v);
    // Set true by a successful reset request.
    [[nodiscard]] bool isForgotSent() const { return m_isForgotSent; }
    void setIsForgotSent(bool v);
    [[nodiscard]] QString username() const { return m_username; }
    void setUsername(const QString &v);
    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &v);
    [[nodiscard]] QString email() const { return m_email; }
    void setEmail(const QString &v);
    [[nodiscard]] QString nama() const { return m_nama; }
    void setNama(const QString &v);
    [[nodiscard]] QString noTelepon() const { return m_noTelepon; }
    void setNoTelepon(const QString &v);
    // Read-only from QML: changed through toggleObscure and setPasswordFocus.
    [[nodiscard]] bool isObscure() const { return m_isObscure; }
    [[nodiscard]] bool isPasswordFocused() const { return m_isPasswordFocused; }
    [[nodiscard]] QString jenisKelamin() const { return m_jenisKelamin; }
    void setJenisKelamin(const QString &v);
    [[nodiscard]] QStringList jenisKelaminOptions() const;

    [[nodiscard]] bool hasPerpustakaan() const { return m_perpustakaan.has_value(); }
    // "-" when the library has no name.
    [[nodiscard]] QString libraryName() const;
    // Empty when the library has no logo.
    [[nodiscard]] QUrl libraryLogoUrl() const;

    [[nodiscard]] FormStatus loginStatus() const { return m_login.value(); }
    [[nodiscard]] FormStatus forgotStatus() const { return m_forgot.value(); }
    [[nodiscard]] FormStatus registerStatus() const { return m_register.value(); }
    // The button state as a plain int, without the FormStatus wrapper.
    [[nodiscard]] int loginState() const { return m_login.state(); }
    [[nodiscard]] int registerState() const { return m_register.state(); }
    [[nodiscard]] int forgotState() const { return m_forgot.state(); }
    [[nodiscard]] bool isLoginError() const { return m_login.isError(); }
    [[nodiscard]] bool isRegisterError() const { return m_register.isError(); }
    [[nodiscard]] bool isForgotError() const { return m_forgot.isError(); }
    [[nodiscard]] QString loginError() const { return m_login.error(); }
    [[nodiscard]] QString registerError() const { return m_register.error(); }
    [[nodiscard]] QString forgotError() const { return m_forgot.error(); }
    [[nodiscard]] int passwordEyeTone() const;

signals:
    void isForgotChanged();
    void isForgotSentChanged();
    void usernameChanged();
    void passwordChanged();
    void passwordConfirmChanged();
    // Emitted only through the constructor's connections, never directly.
    void confirmProblemChanged();
    void emailChanged();
    void namaChanged();
    void noTeleponChanged();
    void isObscureChanged();
    void isPasswordFocusedChanged();
    void jenisKelaminChanged();
    void perpustakaanChanged();
    void loginStatusChanged();
    void forgotStatusChanged();
    void registerStatusChanged();
    // Emitted only through the constructor's connections.
    void passwordEyeToneChanged();

private:
    bool m_isForgot = false;
    bool m_isForgotSent = false;
    // Shared by all three forms.
    QString m_username, m_password, m_passwordConfirm, m_email, m_nama, m_noTelepon;
    // The password starts hidden.
    bool m_isObscure = true;
    bool m_isPasswordFocused = false;
    QString m_jenisKelamin = kDefaultJenisKelamin;
    // Set from the route argument; supplies the id for sign-in and the code for registration.
    std::optional<api::perpustakaan::Perpustakaan> m_perpustakaan;
    // Each field calls its lambda when it changes, which emits the matching status signal.
    FormStatusField m_login{[this] { emit loginStatusChanged(); }};
    FormStatusField m_forgot{[this] { emit forgotStatusChanged(); }};
    FormStatusField m_register{[this] { emit registerStatusChanged(); }};
};
