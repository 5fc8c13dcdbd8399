#pragma once

#include "api/auth/auth_model.h"
#include "shared/button_types.h"
#include "shared/form_status.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The account tab: the member as the session knows them, the account settings and the
// sign-out.
class ProfileController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    // The member's name, "-" when the profile has none (or there is no profile yet).
    Q_PROPERTY(QString nama READ nama NOTIFY profileChanged)
    // The female figure is shown for "Perempuan" only; anything else gets the plain one.
    Q_PROPERTY(bool isFemale READ isFemale NOTIFY profileChanged)
    Q_PROPERTY(FormStatus logoutStatus READ logoutStatus NOTIFY logoutStateChanged)
    // "v" and the application's version, for "Tentang Aplikasi".
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    static const QString kTextSizeNotKept;
    enum class SettingEntry { AccountSecurity, Help, AboutLibrary, AboutApp };
    Q_ENUM(SettingEntry)

    explicit ProfileController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Fetches the session's profile.
    Q_INVOKABLE void onInit() override;
    QCoro::Task<bool> fetchProfile();

    // Asks for confirmation in a bottom sheet.
    Q_INVOKABLE void showLogoutDialog();
    // A second press while the first sign-out runs does nothing.
    Q_INVOKABLE void logout();
    // Signs out here whatever the service answers (or whether it answers at all).
    QCoro::Task<> signOut();

    // Opens the screen behind one of the account settings.
    Q_INVOKABLE void openSetting(ProfileController::SettingEntry entry);
    // "Ukuran Teks": every screen's text takes the size at once, and this computer keeps it.
    Q_INVOKABLE void chooseTextSize(int percent);
    QCoro::Task<bool> storeTextSize(int percent);

    [[nodiscard]] const std::optional<api::auth::AuthProfile> &profile() const;
    [[nodiscard]] bool hasProfile() const { return profile().has_value(); }
    [[nodiscard]] QString nama() const;
    [[nodiscard]] bool isFemale() const;
    [[nodiscard]] FormStatus logoutStatus() const { return m_logoutStatus.value(); }
    [[nodiscard]] int logoutState() const { return m_logoutStatus.state(); }
    [[nodiscard]] static QString versionText();

signals:
    void profileChanged();
    void logoutStateChanged();

private:
    void setLogoutState(int state);

    FormStatusField m_logoutStatus{[this] { emit logoutStateChanged(); }};
};
