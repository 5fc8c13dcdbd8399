/*
 * Drives the member sign-in, password-reset and registration forms over one shared set of field
 * values. Each form has its own FormStatusField, whose button state and error the on...FormChange
 * handlers recompute from the fields. The submit coroutines set Loading, call the auth service,
 * and then either fail the status with a message or act on the success. A sign-in is accepted only
 * for a member whose answer carries both tokens and a library id; it is then written to
 * preferences, the session is cleared and home opens. Registration takes its library code from the
 * library that setLibraryArgument took from the route.
 */
#include "presentation/auth/auth_user_controller.h"

#include "api/auth/auth_data.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "presentation/auth/auth_validators.h"
#include "presentation/auth/eye_tone.h"
#include "presentation/auth/signin_log.h"
#include "session/session.h"
#include "shared/form_failure.h"
#include "shared/record_argument.h"
#include "shared/shared_utils.h"
#include "shared/snackbar.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "theme/app_theme.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
// Compared exactly with the role name the sign-in answer carries.
const QString kMemberRole = u"Anggota"_s;

// Absent and empty both count as missing.
bool present(const std::optional<QString> &text) {
    return text && !text->isEmpty();
}
} // namespace

// passwordEyeTone and confirmProblem are computed, not stored, so their change signals are emitted
// whenever one of their inputs signals; QML bindings on them stay current.
AuthUserController::AuthUserController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {
    // The eye icon follows the error, the focus and the busy state.
    for (auto signal :
         {&AuthUserController::loginStatusChanged, &AuthUserController::isPasswordFocusedChanged})
        connect(this, signal, this, &AuthUserController::passwordEyeToneChanged);
    // The confirmation's problem follows both texts.
    for (auto signal :
         {&AuthUserController::passwordChanged, &AuthUserController::passwordConfirmChanged})
        connect(this, signal, this, &AuthUserController::confirmProblemChanged);
}

// The library is taken from the route synchronously, before the stored name is read
// asynchronously.
void AuthUserController::onInit() {
    setLibraryArgument(navigator()->currentArgument());
    start(loadStoredUsername());
}

// A stored empty name sets nothing new, because the setter emits only on a change.
QCoro::Task<> AuthUserController::loadStoredUsername() {
    const auto stored =
        co_await guard(SharedPreferencesManager::readPref<QString>(PrefKey::username));
    // Whatever the member typed meanwhile wins over the stored name.
    if (stored && m_username.isEmpty())
        setUsername(*stored);
}

// RecordArgument::fromArgument yields no library for an invalid or unreadable argument. A route
// without an argument (invalid QVariant) is silent; a present but unreadable one is logged.
void AuthUserController::setLibraryArgument(const QVariant &argument) {
    // Without a readable library the one already chosen stays.
    if (auto library = RecordArgument::fromArgument<api::perpustakaan::Perpustakaan>(argument))
        setPerpustakaan(std::move(library));
    else if (argument.isValid())
        qCWarning(lcSignIn) << "The chosen library cannot be read";
}

// Emits on every call, including nullopt, which clears the choice.
void AuthUserController::setPerpustakaan(std::optional<api::perpustakaan::Perpustakaan> library) {
    m_perpustakaan = std::move(library);
    emit perpustakaanChanged();
}

QString AuthUserController::libraryName() const {
    if (m_perpustakaan && present(m_perpustakaan->nama))
        return *m_perpustakaan->nama;
    return u"-"_s;
}

// Only a missing record, logo or id gives an empty URL.
QUrl AuthUserController::libraryLogoUrl() const {
    if (!m_perpustakaan || !m_perpustakaan->assetLogo || !m_perpustakaan->assetLogo->id)
        return {};
    return Utils::publicAssetUrl(*m_perpustakaan->assetLogo->id);
}

// The first option equals the initial m_jenisKelamin, so the first entry starts selected.
QStringList AuthUserController::jenisKelaminOptions() const {
    return {kDefaultJenisKelamin, u"Perempuan"_s};
}

int AuthUserController::passwordEyeTone() const {
    return EyeTone::of(m_login.isError(), m_isPasswordFocused, m_login.isLoading());
}

// --- sign-in -------------------------------------------------------------------------------

void AuthUserController::onLoginFormChange(const QString &) {
    // The text argument is ignored: the button state is read from both fields. For example, a name
    // with an empty password gives Disable.
    m_login.clearError(!m_username.isEmpty() && !m_password.isEmpty() ? ButtonState::Enable
                                                                      : ButtonState::Disable);
}

// An invalid or null value leaves the focus as it is. A real change also moves the eye tone
// through the constructor's connection.
void AuthUserController::setPasswordFocus(const QVariant &focused) {
    if (!focused.isValid() || focused.isNull())
        return;
    const bool v = focused.toBool();
    if (v == m_isPasswordFocused)
        return;
    m_isPasswordFocused = v;
    emit isPasswordFocusedChanged();
}

// Without a value the state flips (true becomes false); with one it is set, and setting the
// current value emits nothing.
void AuthUserController::toggleObscure(const QVariant &value) {
    const bool v = (value.isValid() && !value.isNull()) ? value.toBool() : !m_isObscure;
    if (v == m_isObscure)
        return;
    m_isObscure = v;
    emit isObscureChanged();
}

// The button shows Loading before anything else, for the whole request.
QCoro::Task<> AuthUserController::submitLogin() {
    m_login.setState(ButtonState::Loading);
    // The name and the library are copied before the await, so edits made while the request runs
    // change neither what is sent nor what is stored.
    const QString username = m_username;
    const QString idPerpustakaan =
        m_perpustakaan ? m_perpustakaan->id.value_or(QString()) : QString();
    const auto library = m_perpustakaan;

    // The password is sent as api::auth::hashString's result, never as typed.
    const auto response = co_await guard(
        api::auth::login(idPerpustakaan, api::auth::hashString(m_password), username));

    if (!response.data) {
        m_login.fail(FormFailure::text(response), ButtonState::Disable);
        co_return;
    }

    const auto &answer = *response.data;
    const auto &user = answer.user;
    // A user, a role and the exact role name are all required; an answer for any other role fails
    // here and stores nothing.
    const bool member = user && user->role && user->role->nama == kMemberRole;
    if (!member) {
        m_login.fail(kMemberOnly, ButtonState::Disable);
        co_return;
    }

    // Half a sign-in would leave the app signed in without tokens or without a library to show.
    const bool complete = answer.token && present(answer.token->accessToken) &&
                          present(answer.token->refreshToken) && user->perpustakaan &&
                          present(user->perpustakaan->id);
    if (!complete) {
        qCWarning(lcSignIn) << "Sign-in answer lacks the token pair or the library id";
        m_login.fail(kIncompleteAnswer, ButtonState::Disable);
        co_return;
    }

    // An absent optional becomes std::monostate rather than an empty string.
    const auto text = [](const std::optional<QString> &v) -> PrefValue {
        if (v)
            return *v;
        return std::monostate{};
    };
    PrefEntries entries;
    entries.append({PrefKey::isLogin, true});
    entries.append({PrefKey::access, *answer.token->accessToken});
    entries.append({PrefKey::refresh, *answer.token->refreshToken});
    entries.append({PrefKey::username, username});
    entries.append({PrefKey::idUser, text(user->id)});
    // The code and the colour come from the library the route carried; the library id comes from
    // the answer's user.
    entries.append({PrefKey::kodePerpustakaan, library ? text(library->kode) : PrefValue{}});
    entries.append({PrefKey::idPerpustakaan, *user->perpustakaan->id});
    entries.append({PrefKey::color, library ? text(library->warnaDasar) : PrefValue{}});
    const auto written = co_await guard(SharedPreferencesManager::writePrefs(entries));
    // A failed write ends here: no navigation and no session change.
    if (!written.ok) {
        qCWarning(lcSignIn) << "Sign-in could not be stored:" << written.error;
        m_login.fail(kNotStored, ButtonState::Disable);
        co_return;
    }
    // A new sign-in starts the shared state afresh: nothing of an earlier member or library.
    session()->clear();
    navigator()->clearAndOpen(Routes::home);
}

void AuthUserController::backToLibrary() {
    // Called without a colour, which gives the default colours.
    AppTheme::instance()->changePerpusTheme();
    // clearAndOpen leaves no member sign-in underneath to return to.
    navigator()->clearAndOpen(Routes::authLibrary);
}

void AuthUserController::openRegister() {
    navigator()->push(Routes::authRegister);
}

// --- password reset ------------------------------------------------------------------------

void AuthUserController::onForgotFormChange(const QString &) {
    // The button is enabled only for text AuthValidators::isEmail accepts.
    m_forgot.clearError(AuthValidators::isEmail(m_email) ? ButtonState::Enable
                                                         : ButtonState::Disable);
}

QCoro::Task<> AuthUserController::submitForgot() {
    m_forgot.setState(ButtonState::Loading);
    const auto response = co_await guard(api::auth::forgotPassword(m_email));
    if (!response.data) {
        m_forgot.fail(FormFailure::text(response), ButtonState::Disable);
        co_return;
    }
    // Stays true after success; only setIsForgotSent changes it back.
    setIsForgotSent(true);
    m_forgot.setState(ButtonState::Enable);
}

// --- registration --------------------------------------------------------------------------

QString AuthUserController::_validatePassword(const QString &text) const {
    return AuthValidators::passwordProblem(text);
}

// The confirmation comes first and the password second.
QString AuthUserController::confirmProblem() const {
    return AuthValidators::confirmationProblem(m_passwordConfirm, m_password);
}

void AuthUserController::onRegisterFormChange(const QString &) {
    // Example: the username "ab" has 2 characters and keeps the button disabled. The phone number
    // and the confirmation are not checked here.
    const bool ready = m_username.size() >= 3 && AuthValidators::isEmail(m_email) &&
                       !m_password.isEmpty() && !m_nama.isEmpty();
    m_register.clearError(ready ? ButtonState::Enable : ButtonState::Disable);
}

// Gender goes back to its default rather than to empty. Username and password are shared with the
// sign-in form, so that form is emptied too.
void AuthUserController::_clearRegisterForm() {
    setUsername({});
    setEmail({});
    setPassword({});
    setPasswordConfirm({});
    setNama({});
    setNoTelepon({});
    setJenisKelamin(kDefaultJenisKelamin);
}

QCoro::Task<> AuthUserController::submitRegister() {
    // Registration failures leave the button enabled for another try, unlike sign-in failures,
    // which disable it.
    m_register.setState(ButtonState::Loading);
    const QString kode = m_perpustakaan ? m_perpustakaan->kode.value_or(QString()) : QString();
    if (kode.isEmpty()) {
        m_register.fail(kNoLibraryCode, ButtonState::Enable);
        co_return;
    }
    const auto response =
        co_await guard(api::auth::registerUser(m_email, m_jenisKelamin, kode, m_nama, m_noTelepon,
                                               api::auth::hashString(m_password), m_username));
    if (!response.data) {
        m_register.fail(FormFailure::text(response), ButtonState::Enable);
        co_return;
    }
    m_register.clearError(ButtonState::Enable);
    _clearRegisterForm();
    // The member may have gone back to the sign-in form meanwhile; that is where this leads
    // anyway, and one step further back would leave the chosen library.
    if (navigator()->currentName() == Routes::authRegister)
        navigator()->back();
    // Shown whether or not the route went back.
    Snackbar::instance()->success(kRegistered, u"Sukses"_s);
}

// --- setters -------------------------------------------------------------------------------

#define TORAVI_SETTER(Name, member, signal)                                                        \
    void AuthUserController::Name(const QString &v) {                                              \
        if (member == v)                                                                           \
            return;                                                                                \
        member = v;                                                                                \
        emit signal();                                                                             \
    }
// Each setter assigns and emits only on a real change, so writing the same text again emits
// nothing.
TORAVI_SETTER(setUsername, m_username, usernameChanged)
TORAVI_SETTER(setPassword, m_password, passwordChanged)
TORAVI_SETTER(setPasswordConfirm, m_passwordConfirm, passwordConfirmChanged)
TORAVI_SETTER(setEmail, m_email, emailChanged)
TORAVI_SETTER(setNama, m_nama, namaChanged)
TORAVI_SETTER(setNoTelepon, m_noTelepon, noTeleponChanged)
TORAVI_SETTER(setJenisKelamin, m_jenisKelamin, jenisKelaminChanged)
#undef TORAVI_SETTER

void AuthUserController::setIsForgot(bool v) {
    // Same change-only pattern as the text setters.
    if (m_isForgot == v)
        return;
    m_isForgot = v;
    emit isForgotChanged();
}

void AuthUserController::setIsForgotSent(bool v) {
    if (m_isForgotSent == v)
        return;
    m_isForgotSent = v;
    emit isForgotSentChanged();
}
