#include "presentation/auth/auth_library_controller.h"

#include "api/perpustakaan/perpustakaan_data.h"
#include "config/settings.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/library_route_argument.h"
#include "presentation/auth/signin_log.h"
#include "shared/launch_url.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/app_theme.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

AuthLibraryController::AuthLibraryController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {}

void AuthLibraryController::onInit() {
    start(loadStoredKode());
}

QCoro::Task<> AuthLibraryController::loadStoredKode() {
    QPointer<AuthLibraryController> self(this);
    const std::optional<QString> stored =
        co_await SharedPreferencesManager::readPref<QString>(PrefKey::kodePerpustakaan);
    // What the member typed meanwhile wins over the stored code.
    if (!self || m_edited || !stored || stored->isEmpty())
        co_return;
    setKode(*stored);
    setButtonState(ButtonState::Enable);
}

void AuthLibraryController::onKodeChanged(const QString &text) {
    m_edited = true;
    setKode(text);
    if (m_isError) {
        // The old text stays in errorMessage; it is just no longer shown.
        setIsError(false);
        setButtonState(ButtonState::Enable);
    }
    setButtonState(text.isEmpty() ? ButtonState::Disable : ButtonState::Enable);
}

void AuthLibraryController::onSubmit() {
    start(submit());
}

QCoro::Task<> AuthLibraryController::submit() {
    // The field and the button are disabled while a lookup runs; one lookup at a time.
    if (m_buttonState == ButtonState::Loading)
        co_return;
    QPointer<AuthLibraryController> self(this);
    setButtonState(ButtonState::Loading);

    auto response = co_await api::perpustakaan::getOnePerpustakaan(m_kode);
    if (!self)
        co_return;

    if (!response.data) {
        QString message;
        if (response.isConnectionError()) {
            message = kConnectionError;
        } else {
            message = response.message();
            // An answer without a message still needs words under the field.
            if (message.isEmpty())
                message = u"Terjadi kesalahan pada server (HTTP %1)"_s.arg(
                    response.statusCode.value_or(0));
        }
        qCInfo(lcSignIn) << "Library lookup failed with status" << response.statusCode.value_or(0);
        setErrorMessage(message);
        setIsError(true);
        setButtonState(ButtonState::Disable);
        co_return;
    }

    m_perpustakaan = std::move(response.data);
    emit perpustakaanChanged();
    setButtonState(ButtonState::Enable);
    // Not awaited: the member sign-in opens while the colours change.
    AppTheme::instance()->changePerpusTheme(m_perpustakaan->warnaDasar.value_or(QString()));
    navigator()->push(Routes::authUser, LibraryRouteArgument::toArgument(*m_perpustakaan));
}

void AuthLibraryController::showRegisterInfo() {
    navigator()->openSheet(Routes::registerInfoSheet);
}

void AuthLibraryController::closeRegisterInfo() {
    if (navigator()->currentName() == Routes::registerInfoSheet)
        navigator()->back();
}

QString AuthLibraryController::supportChatUrl() {
    const Settings *settings = Settings::instance();
    return u"https://"_s + settings->chatHost() + u"/send?phone="_s + settings->supportPhone() +
           u"&text="_s + kSupportMessage;
}

bool AuthLibraryController::contactSupport() {
    return Links::launchUrl(supportChatUrl());
}

void AuthLibraryController::setKode(const QString &kode) {
    if (m_kode == kode)
        return;
    m_kode = kode;
    emit kodeChanged();
}

void AuthLibraryController::setButtonState(ButtonState::Value state) {
    if (m_buttonState == state)
        return;
    m_buttonState = state;
    emit buttonStateChanged();
}

void AuthLibraryController::setIsError(bool isError) {
    if (m_isError == isError)
        return;
    m_isError = isError;
    emit isErrorChanged();
}

void AuthLibraryController::setErrorMessage(const QString &message) {
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
