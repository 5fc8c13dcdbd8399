/*
 * Exposes the session's member profile, the sign-out and the account settings to the account
 * screen. The profile lives in the session, and its change signal is forwarded as this
 * controller's profileChanged. The sign-out runs as a task that keeps the logout button in a
 * loading state until it ends. Text size choices are stored through TextSize, and a failure is
 * shown in a snackbar.
 */
#include "presentation/profile/profile_controller.h"

#include "config/app_info.h"
#include "session/session.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/text_size.h"

#include <QPointer>

using namespace Qt::StringLiterals;

ProfileController::ProfileController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {
    m_logoutStatus.setState(ButtonState::Enable);
    // All three profile properties share profileChanged, so a session update refreshes them
    // together.
    connect(session(), &Session::profileChanged, this, &ProfileController::profileChanged);
}

void ProfileController::onInit() {
    start(fetchProfile());
}

QCoro::Task<bool> ProfileController::fetchProfile() {
    // Passes on the session's result: true when the refresh succeeded.
    co_return co_await session()->refreshProfile();
}

const std::optional<api::auth::AuthProfile> &ProfileController::profile() const {
    return session()->profile();
}

void ProfileController::showLogoutDialog() {
    navigator()->openSheet(Routes::profileLogoutSheet);
}

void ProfileController::logout() {
    // The Loading state blocks a second sign-out while the first one runs.
    if (m_logoutStatus.state() == ButtonState::Loading)
        return;
    start(signOut());
}

QCoro::Task<> ProfileController::signOut() {
    QPointer<ProfileController> self(this);
    setLogoutState(ButtonState::Loading);
    co_await session()->signOut();
    // The controller may be destroyed while the sign-out runs, and the button is reset only if it
    // still exists.
    if (self)
        setLogoutState(ButtonState::Enable);
}

const QString ProfileController::kTextSizeNotKept =
    QStringLiteral("Ukuran teks tidak dapat disimpan di komputer ini");

void ProfileController::chooseTextSize(int percent) {
    start(storeTextSize(percent));
}

QCoro::Task<bool> ProfileController::storeTextSize(int percent) {
    // Not guarded: the size is the computer's, and keeping it must not depend on this screen.
    const bool kept = co_await TextSize::choose(percent);
    // A size that cannot be kept is reported, and the result is still returned to the caller.
    if (!kept)
        Snackbar::instance()->failure(kTextSizeNotKept);
    co_return kept;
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
    const auto &p = profile();
    // An absent profile, an absent name and an empty name all give "-".
    const QString name = p ? p->nama.value_or(QString()) : QString();
    return name.isEmpty() ? u"-"_s : name;
}

bool ProfileController::isFemale() const {
    const auto &p = profile();
    // An exact, case-sensitive match; anything else, or no profile, is false.
    return p && p->jenisKelamin == u"Perempuan"_s;
}

QString ProfileController::versionText() {
    return AppInfo::shortVersion();
}

void ProfileController::setLogoutState(int state) {
    m_logoutStatus.setState(ButtonState::Value(state));
}
