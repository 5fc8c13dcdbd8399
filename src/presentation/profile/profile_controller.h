#pragma once

#include "api/auth/auth_model.h"
#include "shared/button_types.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The signed-in member's profile, shared by every screen that shows the member or the token
// balance, and the sign-out. Made with the tab frame and gone with it, so a new sign-in starts
// without the previous member's profile.
class ProfileController : public Controller {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    // The member's name, "-" when the profile has none (or there is no profile yet).
    Q_PROPERTY(QString nama READ nama NOTIFY profileChanged)
    // The female figure is shown for "Perempuan" only; anything else gets the plain one.
    Q_PROPERTY(bool isFemale READ isFemale NOTIFY profileChanged)
    Q_PROPERTY(int logoutState READ logoutState NOTIFY logoutStateChanged)
    // "v" and the application's version, for "Tentang Aplikasi".
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    enum class SettingEntry { AccountSecurity, Help, AboutLibrary, AboutApp };
    Q_ENUM(SettingEntry)

    explicit ProfileController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Fetches the profile; also what other screens call for a fresh balance.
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

    [[nodiscard]] const std::optional<api::auth::AuthProfile> &profile() const { return m_profile; }
    [[nodiscard]] bool hasProfile() const { return m_profile.has_value(); }
    [[nodiscard]] QString nama() const;
    [[nodiscard]] bool isFemale() const;
    // The balance as the service sends it; empty without a profile.
    [[nodiscard]] QString token() const;
    [[nodiscard]] int logoutState() const { return m_logoutState; }
    [[nodiscard]] static QString versionText();

signals:
    void profileChanged();
    void logoutStateChanged();

private:
    void setLogoutState(int state);

    std::optional<api::auth::AuthProfile> m_profile;
    int m_logoutState = ButtonState::Enable;
    quint64 m_fetch = 0;
};
