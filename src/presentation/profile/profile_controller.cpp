#include "presentation/profile/profile_controller.h"

#include "api/auth/auth_data.h"
#include "config/app_info.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "shared/failure_snack.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/app_theme.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcProfile, "toravi.profile")

// Signed out on this device; the library and the member's id stay for the next sign-in.
PrefEntries signedOutPrefs() {
    PrefEntries entries;
    entries.append({PrefKey::isLogin, false});
    entries.append({PrefKey::access, u""_s});
    entries.append({PrefKey::refresh, u""_s});
    return entries;
}
} // namespace

ProfileController::ProfileController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {}

void ProfileController::onInit() {
    start(fetchProfile());
}

QCoro::Task<bool> ProfileController::fetchProfile() {
    QPointer<ProfileController> self(this);
    const quint64 fetch = ++m_fetch;
    auto response = co_await api::auth::authProfile();
    // A newer fetch answers for the member; this one's answer is out of date.
    if (!self || fetch != m_fetch)
        co_return false;
    if (!response.data) {
        FailureSnack::show(response);
        co_return false;
    }
    m_profile = std::move(response.data);
    emit profileChanged();
    co_return true;
}

void ProfileController::showLogoutDialog() {
    navigator()->openSheet(Routes::profileLogoutSheet);
}

void ProfileController::logout() {
    if (m_logoutState == ButtonState::Loading)
        return;
    start(signOut());
}

QCoro::Task<> ProfileController::signOut() {
    QPointer<ProfileController> self(this);
    Navigator *nav = navigator();
    setLogoutState(ButtonState::Loading);
    // The service's answer changes nothing: the member leaves this device in any case.
    co_await api::auth::logout();
    co_await AppTheme::instance()->changePerpusThemeAsync();
    const auto written = co_await SharedPreferencesManager::writePrefs(signedOutPrefs());
    if (!written.ok)
        qCWarning(lcProfile) << "Sign-out could not store the ended sign-in:" << written.error;
    if (self)
        setLogoutState(ButtonState::Enable);
    nav->clearAndOpen(Routes::authLibrary);
}

void ProfileController::openSetting(SettingEntry entry) {
    switch (entry) {
    case SettingEntry::AccountSecurity:
        navigator()->push(Routes::resetPassword);
        break;
    case SettingEntry::Help:
        navigator()->push(Routes::faq);
        break;
    case SettingEntry::AboutLibrary:
        navigator()->push(Routes::aboutLibrary);
        break;
    case SettingEntry::AboutApp:
        navigator()->push(Routes::aboutApp);
        break;
    }
}

QString ProfileController::nama() const {
    const QString name = m_profile ? m_profile->nama.value_or(QString()) : QString();
    return name.isEmpty() ? u"-"_s : name;
}

bool ProfileController::isFemale() const {
    return m_profile && m_profile->jenisKelamin == u"Perempuan"_s;
}

QString ProfileController::token() const {
    return m_profile ? m_profile->token.value_or(QString()) : QString();
}

QString ProfileController::versionText() {
    return AppInfo::shortVersion();
}

void ProfileController::setLogoutState(int state) {
    if (m_logoutState == state)
        return;
    m_logoutState = state;
    emit logoutStateChanged();
}
