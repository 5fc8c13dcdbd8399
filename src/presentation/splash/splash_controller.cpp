#include "presentation/splash/splash_controller.h"

#include "api/auth/auth_data.h"
#include "config/app_info.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/signin_log.h"
#include "session/session.h"
#include "session/shared_computer.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/app_theme.h"
#include "theme/text_size.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSignIn, "toravi.signin")

using namespace Qt::StringLiterals;

namespace {

// The library colour the member signed in with, or the default when none is stored.
QCoro::Task<> applyStoredTheme() {
    const std::optional<QString> color =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::color);
    co_await AppTheme::instance()->changePerpusThemeAsync(color.value_or(QString()));
}

} // namespace

SplashController::SplashController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {}

QString SplashController::versionText() const {
    return u"Version "_s + AppInfo::iOs.versionName.value_or(QString());
}

void SplashController::setChecking(bool checking) {
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

void SplashController::onInit() {
    // The task runs on by itself; it guards itself against the end of the controller.
    start(check());
}

QCoro::Task<SplashController::Outcome> SplashController::check() {
    QPointer<SplashController> self(this);
    const quint64 run = ++m_run;
    setChecking(true);
    // The splash may be gone by the time the answer comes (the stack was cleared under it):
    // then the answer leads nowhere, or it would replace whatever screen the member is on.
    const auto stillCurrent = [&] {
        if (!self || run != self->m_run)
            return false; // a newer check owns the state
        if (self->navigator()->currentPageName() != Routes::splash) {
            self->setChecking(false);
            return false;
        }
        return true;
    };
    // Before the service is asked, only a newer check makes this one moot: the check may be run
    // again by hand off the splash.
    const auto superseded = [&] { return !self || run != self->m_run; };

    // A sign-out that did not reach the disk last time is finished before anything reads the
    // sign-in: the member asked to leave this computer.
    if (SharedPreferencesManager::signOutPending()) {
        const auto written = co_await SharedPreferencesManager::retryPendingSignOut();
        if (!written.ok)
            qCWarning(lcSignIn) << "The pending sign-out still cannot be saved:" << written.error;
        if (superseded())
            co_return Outcome::Superseded;
    }
    // A student who left a shared computer without signing out is signed out before anything
    // of theirs can be reached.
    co_await session()->endStaleSignIn();
    if (superseded())
        co_return Outcome::Superseded;
    // Every screen from here on, the sign-in's too, in the size chosen on this computer.
    co_await TextSize::applyStored();
    if (superseded())
        co_return Outcome::Superseded;
    // Signed out on this computer, whatever tokens are still stored: nothing to ask the service.
    const std::optional<bool> signedIn =
        co_await SharedPreferencesManager::readPref<bool>(PrefKey::isLogin);
    if (superseded())
        co_return Outcome::Superseded;
    if (signedIn == false) {
        if (!stillCurrent())
            co_return Outcome::Superseded;
        qCInfo(lcSignIn) << "Sign-in check: signed out on this computer";
        setChecking(false);
        navigator()->clearAndOpen(Routes::authLibrary);
        co_return Outcome::SignIn;
    }

    auto response = co_await api::auth::authValidate();
    if (!stillCurrent())
        co_return Outcome::Superseded;

    if (response.data) {
        session()->setValidation(std::move(response.data));
        co_await applyStoredTheme();
        if (!stillCurrent())
            co_return Outcome::Superseded;
        setChecking(false);
        navigator()->clearAndOpen(Routes::home);
        co_return Outcome::Home;
    }
    // Only the service saying no ends up at sign-in. A server in maintenance, a gateway's error
    // page or an answer that cannot be read is trouble on the way, like a missing connection:
    // the member may try again or read the books already on this computer.
    if (response.isRefused()) {
        qCInfo(lcSignIn) << "Sign-in check refused with status" << response.statusCode.value_or(0);
        setChecking(false);
        navigator()->clearAndOpen(Routes::authLibrary);
        co_return Outcome::SignIn;
    }
    const bool noAnswer = response.answerKind() == AnswerKind::NoAnswer;
    if (noAnswer)
        qCInfo(lcSignIn) << "Sign-in check: the service cannot be reached";
    else
        qCInfo(lcSignIn) << "Sign-in check: the service is in trouble, status"
                         << response.statusCode.value_or(0);
    co_await applyStoredTheme();
    if (!stillCurrent())
        co_return Outcome::Superseded;
    setChecking(false);
    if (navigator()->currentName() != Routes::splashErrorDialog)
        navigator()->openDialog(Routes::splashErrorDialog, {}, false);
    co_return noAnswer ? Outcome::NoConnection : Outcome::ServiceTrouble;
}

void SplashController::reload() {
    Snackbar::instance()->close();
    // Only the dialog goes: the page under it is the splash, which shows the next check.
    if (navigator()->currentName() == Routes::splashErrorDialog)
        navigator()->back();
    onInit();
}

void SplashController::openOffline() {
    if (!offlineOffered())
        return;
    navigator()->clearAndOpen(Routes::offline);
}

bool SplashController::offlineOffered() {
    return !SharedComputer::isOn();
}

QString SplashController::errorText() {
    if (!offlineOffered())
        return u"Sistem sedang dalam pemeliharaan, atau periksa koneksi Anda. Tunggu beberapa saat lalu tekan \"Muat Ulang\"."_s;
    return u"Sistem sedang dalam pemeliharaan, atau periksa koneksi Anda. Tunggu beberapa saat lalu tekan \"Muat Ulang\", atau Anda ingin masuk ke mode offline? tekan \"Mode Offline\""_s;
}
