#include "presentation/auth/auth_library_controller.h"

#include "api/perpustakaan/perpustakaan_data.h"
#include "config/settings.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/signin_log.h"
#include "shared/form_failure.h"
#include "shared/launch_url.h"
#include "shared/record_argument.h"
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
    const std::optional<QString> stored =
        co_await guard(SharedPreferencesManager::readPref<QString>(PrefKey::kodePerpustakaan));
    // What the member typed meanwhile wins over the stored code.
    if (m_edited || !stored || stored->isEmpty())
        co_return;
    setKode(*stored);
    m_status.setState(ButtonState::Enable);
}

void AuthLibraryController::onKodeChanged(const QString &text) {
    m_edited = true;
    setKode(text);
    // The old text stays in errorMessage; it is just no longer shown.
    m_status.hideError(text.isEmpty() ? ButtonState::Disable : ButtonState::Enable);
}

void AuthLibraryController::onSubmit() {
    start(submit());
}

bool AuthLibraryController::isUnsendable(const QString &kode) {
    return kode == u"."_s || kode == u".."_s;
}

QCoro::Task<> AuthLibraryController::submit() {
    // The field and the button are disabled while a lookup runs; one lookup at a time.
    if (m_status.isLoading())
        co_return;
    m_status.setState(ButtonState::Loading);

    // A path segment of dots would name another address, so the client never sends one; such a
    // code names no library.
    if (isUnsendable(m_kode)) {
        m_status.fail(kLibraryNotFound, ButtonState::Disable);
        co_return;
    }

    auto response = co_await guard(api::perpustakaan::getOnePerpustakaan(m_kode));

    if (!response.data) {
        qCInfo(lcSignIn) << "Library lookup failed with status" << response.statusCode.value_or(0);
        m_status.fail(FormFailure::text(response), ButtonState::Disable);
        co_return;
    }

    m_perpustakaan = std::move(response.data);
    emit perpustakaanChanged();
    m_status.setState(ButtonState::Enable);
    // Not awaited: the member sign-in opens while the colours change.
    AppTheme::instance()->changePerpusTheme(m_perpustakaan->warnaDasar.value_or(QString()));
    // The sheet may have been opened while the lookup ran; under the sign-in form its "Batal"
    // would no longer reach it.
    closeRegisterInfo();
    navigator()->push(Routes::authUser, RecordArgument::toArgument(*m_perpustakaan));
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
