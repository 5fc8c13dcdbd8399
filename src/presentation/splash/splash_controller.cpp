#include "splash_controller.h"

#include "app_info.h"
#include "app_theme.h"
#include "auth_data.h"
#include "navigator.h"
#include "shared_preferences_manager.h"
#include "snackbar.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSignInCheck, "toravi.signin")

using namespace Qt::StringLiterals;

namespace {

// The library colour the member signed in with, or the default when none is stored.
QCoro::Task<> applyStoredTheme() {
    const std::optional<QString> color =
        co_await SharedPreferencesManager::readPref<QString>(u"color"_s);
    co_await AppTheme::instance()->changePerpusThemeAsync(color.value_or(QString()));
}

} // namespace

SplashController::SplashController(Navigator *navigator, QObject *parent)
    : Controller(parent)
    , m_navigator(navigator ? navigator : Navigator::instance()) {}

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
    [](SplashController *self) -> QCoro::Task<> { co_await self->check(); }(this);
}

QCoro::Task<SplashController::Outcome> SplashController::check() {
    QPointer<SplashController> self(this);
    const quint64 run = ++m_run;
    setChecking(true);
    const auto stillCurrent = [&] { return self && run == self->m_run; };

    auto response = co_await api::auth::authValidate();
    if (!stillCurrent())
        co_return Outcome::Superseded;

    if (response.data) {
        m_validation = std::move(response.data);
        co_await applyStoredTheme();
        if (!stillCurrent())
            co_return Outcome::Superseded;
        setChecking(false);
        m_navigator->clearAndOpen(u"/"_s);
        co_return Outcome::Home;
    }
    if (response.isConnectionError()) {
        qCInfo(lcSignInCheck) << "Sign-in check: the service cannot be reached";
        co_await applyStoredTheme();
        if (!stillCurrent())
            co_return Outcome::Superseded;
        setChecking(false);
        if (m_navigator->currentName() != kErrorDialog)
            m_navigator->openDialog(kErrorDialog, {}, false);
        co_return Outcome::NoConnection;
    }
    qCInfo(lcSignInCheck) << "Sign-in check refused with status" << response.statusCode.value_or(0);
    setChecking(false);
    m_navigator->clearAndOpen(u"/auth-library"_s);
    co_return Outcome::SignIn;
}

void SplashController::reload() {
    Snackbar::instance()->close();
    // Only the dialog goes: the page under it is the splash, which shows the next check.
    if (m_navigator->currentName() == kErrorDialog)
        m_navigator->back();
    onInit();
}

void SplashController::openOffline() {
    m_navigator->clearAndOpen(u"/offline"_s);
}
