#include "session/session.h"

#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "api/auth/auth_data.h"
#include "api/hak_akses/hak_akses_data.h"
#include "api/koleksi/koleksi_data.h"
#include "prefs/pref_key.h"
#include "prefs/shared_preferences_manager.h"
#include "reader/book_files.h"
#include "session/shared_computer.h"
#include "shared/failure_snack.h"
#include "shared/shared_utils.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "sql/books/buku_sqlite.h"
#include "theme/app_theme.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcSession, "toravi.session")

PrefValue textOrNothing(const std::optional<QString> &value) {
    return value ? PrefValue(*value) : PrefValue();
}

// The library a switch leads to, as stored for the next start; an absent value removes its key.
PrefEntries libraryPrefs(const api::hak_akses::Perpustakaan &library) {
    PrefEntries entries;
    entries.append({PrefKey::kodePerpustakaan, textOrNothing(library.kode)});
    entries.append({PrefKey::idPerpustakaan, textOrNothing(library.id)});
    entries.append({PrefKey::color, textOrNothing(library.warnaDasar)});
    return entries;
}

} // namespace

Session::Session(QObject *parent)
    : QObject(parent) {
    m_endedBooksTimer.setInterval(kEndedBooksCheckMs);
    connect(&m_endedBooksTimer, &QTimer::timeout, this, [this] { removeEndedBooks(); });
    if (SharedComputer::isOn())
        m_endedBooksTimer.start();
}

void Session::clear() {
    ++m_profileFetch;
    setProfile(std::nullopt);
    setLibrary(std::nullopt);
    setStoredLibraryId(QString());
    setValidation(std::nullopt);
    m_localBooks.setMemberId(QString());
    m_readingReports.setMemberId(QString());
    m_lastQueries.clear();
}

void Session::setNavigator(Navigator *navigator) {
    m_navigator = navigator;
}

Navigator *Session::navigator() const {
    return m_navigator ? m_navigator.data() : Navigator::instance();
}

// The library ---------------------------------------------------------------------------------

void Session::setLibrary(std::optional<api::perpustakaan::Perpustakaan> library) {
    if (!library && !m_library)
        return;
    m_library = std::move(library);
    emit libraryChanged();
}

void Session::setStoredLibraryId(const QString &id) {
    if (id == m_storedLibraryId)
        return;
    m_storedLibraryId = id;
    // Lists that wait for a library may start with the stored one.
    emit libraryChanged();
}

QString Session::libraryId() const {
    if (m_library && m_library->id && !m_library->id->isEmpty())
        return *m_library->id;
    return m_storedLibraryId;
}

QUrl Session::libraryLogoUrl() const {
    if (!m_library || !m_library->assetLogo)
        return {};
    return Utils::publicAssetUrl(m_library->assetLogo->id.value_or(QString()));
}

QCoro::Task<bool> Session::switchLibrary(api::hak_akses::Perpustakaan library) {
    QPointer<Session> self(this);
    auto response = co_await api::hak_akses::changeAccess(library.id.value_or(QString()));
    if (!self)
        co_return false;
    if (!response.data) {
        FailureSnack::show(response);
        co_return false;
    }
    const auto written = co_await SharedPreferencesManager::writePrefs(libraryPrefs(library));
    if (!self)
        co_return false;
    if (!written.ok) {
        // The service moved on, but this computer would start in the old library.
        Snackbar::instance()->failure(written.error);
        co_return false;
    }
    setStoredLibraryId(library.id.value_or(QString()));
    restartFromSplash();
    co_return true;
}

// The member ----------------------------------------------------------------------------------

void Session::setProfile(std::optional<api::auth::AuthProfile> profile) {
    const bool arrived = profile && !m_profile;
    m_profile = std::move(profile);
    if (m_profile && m_profile->id && !m_profile->id->isEmpty()) {
        m_localBooks.setMemberId(*m_profile->id);
        // Signed in: what the member read while the service was away goes now.
        m_readingReports.setMemberId(*m_profile->id);
    }
    emit profileChanged();
    if (arrived && SharedComputer::isOn())
        removeEndedBooks();
}

QCoro::Task<bool> Session::refreshProfile() {
    QPointer<Session> self(this);
    const quint64 fetch = ++m_profileFetch;
    auto response = co_await api::auth::authProfile();
    // A newer fetch answers for the member; this one's answer is out of date.
    if (!self || fetch != m_profileFetch)
        co_return false;
    if (!response.data) {
        FailureSnack::show(response);
        co_return false;
    }
    setProfile(std::move(response.data));
    co_return true;
}

void Session::refreshProfileLater() {
    [](QCoro::Task<bool> running) -> QCoro::Task<> {
        co_await std::move(running);
    }(refreshProfile());
}

QString Session::balance() const {
    return m_profile ? m_profile->token.value_or(QString()) : QString();
}

QString Session::balanceText() const {
    return balanceTextOf(balance());
}

QString Session::balanceTextOf(const QString &balance) {
    if (balance.isEmpty())
        return u"0"_s;
    return balance.section(u'.', 0, 0);
}

QCoro::Task<QString> Session::memberId() {
    QPointer<Session> self(this);
    if (m_profile && m_profile->id && !m_profile->id->isEmpty()) {
        // A copy: the task's promise moves from what it is handed, and the id must stay.
        const QString id = *m_profile->id;
        co_return id;
    }
    const auto stored = co_await SharedPreferencesManager::readPref<QString>(PrefKey::idUser);
    const QString id = stored.value_or(QString());
    if (self && !m_profile)
        m_localBooks.setMemberId(id);
    co_return id;
}

void Session::setValidation(std::optional<api::auth::AuthValidate> validation) {
    m_validation = std::move(validation);
    emit validationChanged();
}

// The member's books --------------------------------------------------------------------------

QString Session::cacheFolder() const {
    return m_cacheFolder.isEmpty() ? BookFiles::cacheFolder() : m_cacheFolder;
}

QCoro::Task<bool> Session::collectionChangedOnService() {
    QPointer<Session> self(this);
    const QString member = co_await memberId();
    if (!self)
        co_return false;
    const QString library = libraryId();
    bool written = false;
    if (!library.isEmpty() && !member.isEmpty()) {
        m_localBooks.setMemberId(member);
        auto response = co_await api::koleksi::getCollections(library);
        if (!self)
            co_return false;
        if (response.data) {
            const QString folder = cacheFolder();
            auto jobs = m_localBooks.synchronize(response.data->payload, folder,
                                                 QDateTime::currentDateTime());
            written = bool(jobs);
            if (!jobs)
                qCWarning(lcSession) << "The collection could not be kept:" << jobs.error();
            // Lists of the collection load again, with the rows already written.
            emit collectionChanged();
            if (jobs)
                co_await LocalBooks::downloadCovers(std::move(jobs).value(), folder);
            co_return written;
        }
        qCInfo(lcSession) << "The collection could not be fetched, status"
                          << response.statusCode.value_or(0);
    }
    if (self)
        emit collectionChanged();
    co_return written;
}

// Leaving -------------------------------------------------------------------------------------

void Session::restartFromSplash() {
    // The splash's route runs the start-up check each time it is entered.
    navigator()->clearAndOpen(Routes::splash);
}

QCoro::Task<> Session::signOut() {
    QPointer<Session> self(this);
    QPointer<Navigator> nav = navigator();
    const QString member = co_await memberId();
    if (!self)
        co_return;
    // Reading time still queued can only go while the member's sign-in stands; a service that
    // does not answer at once does not hold the member back.
    co_await m_readingReports.flushBeforeSignOut(member);
    if (!self)
        co_return;
    // A refresh on its way may still store its pair; after this nothing stores tokens again, and
    // the sign-out request below carries the newest one.
    co_await APIClient::instance()->interceptor()->beginSignOut();
    // The service's answer changes nothing: the member leaves this computer in any case.
    co_await api::auth::logout();
    if (!self)
        co_return;
    co_await endSignIn(member);
    if (nav)
        nav->clearAndOpen(Routes::authLibrary);
}

QCoro::Task<> Session::signInEndedByService() {
    QPointer<Session> self(this);
    // The member leaves the screens at once; the signed-out state is written behind them.
    navigator()->clearAndOpen(Routes::authLibrary);
    const QString member = co_await memberId();
    if (!self)
        co_return;
    co_await endSignIn(member);
}

QCoro::Task<bool> Session::endStaleSignIn() {
    if (!SharedComputer::isOn())
        co_return false;
    QPointer<Session> self(this);
    const auto login = co_await SharedPreferencesManager::readPref<bool>(PrefKey::isLogin);
    const auto access = co_await SharedPreferencesManager::readPref<QString>(PrefKey::access);
    const auto member = co_await SharedPreferencesManager::readPref<QString>(PrefKey::idUser);
    if (!self)
        co_return false;
    const bool stored = login.value_or(false) || !access.value_or(QString()).isEmpty();
    // Files left by a student whose sign-in was already ended (a removal that failed) go too.
    if (!stored && !member.value_or(QString()).isEmpty()) {
        co_await forgetStudent(member.value_or(QString()));
        co_return false;
    }
    if (!stored)
        co_return false;
    qCInfo(lcSession) << "A sign-in left on this shared computer is ended";
    co_await endSignIn(member.value_or(QString()));
    co_return true;
}

QCoro::Task<> Session::endSignIn(QString member) {
    QPointer<Session> self(this);
    // Nothing more goes out under the ending sign-in; what is queued stays with its member.
    m_readingReports.setMemberId(QString());
    co_await AppTheme::instance()->changePerpusThemeAsync();
    const auto written = co_await SharedPreferencesManager::writeSignedOut();
    if (!written.ok) {
        // The screens show the member signed out, but the disk would still hold the sign-in until
        // the next start writes it again: the member is told.
        qCWarning(lcSession) << "Sign-out could not store the ended sign-in:" << written.error;
        Snackbar::instance()->failure(kSignOutNotStored);
    }
    if (!self)
        co_return;
    ++m_profileFetch; // a profile still on its way is the signed-out member's
    setProfile(std::nullopt);
    setLibrary(std::nullopt);
    setStoredLibraryId(QString());
    m_lastQueries.clear();
    co_await forgetStudent(member);
    if (!self)
        co_return;
    m_localBooks.setMemberId(QString());
    emit signedOut();
}

QCoro::Task<> Session::forgetStudent(QString member) {
    if (!SharedComputer::isOn())
        co_return;
    QPointer<Session> self(this);
    if (!member.isEmpty()) {
        if (auto forgotten = m_localBooks.forgetMember(member); !forgotten)
            qCWarning(lcSession) << "The student's books could not be removed:"
                                 << forgotten.error();
        // Without the student's sign-in they can never be sent, and they name the student.
        if (auto forgotten = m_readingReports.forgetMember(member); !forgotten)
            qCWarning(lcSession) << "The student's reading reports could not be removed:"
                                 << forgotten.error();
    }
    if (const int failed = SharedComputer::removeBookFiles(cacheFolder()); failed > 0)
        qCWarning(lcSession) << failed << "book files of the student could not be removed";
    // The library may stay for the next student of the same school; the student's name goes,
    // and so does the list of the books the student opened with their layouts.
    PrefEntries forget;
    forget.append({PrefKey::username, PrefValue()});
    forget.append({PrefKey::idUser, PrefValue()});
    // Both are kept by member id, so they would name the student to the next one.
    forget.append({PrefKey::modeBaca, PrefValue()});
    forget.append({PrefKey::tampilanBaca, PrefValue()});
    const auto written = co_await SharedPreferencesManager::writePrefs(forget);
    if (self && !written.ok)
        qCWarning(lcSession) << "The student's name could not be removed:" << written.error;
}

int Session::removeEndedBooks(const QDateTime &now) {
    if (!SharedComputer::isOn() || m_localBooks.memberId().isEmpty())
        return 0;
    auto rows = getBukuSQLite(m_localBooks.memberId());
    if (!rows)
        return 0;
    const QList<ModelBukuSql> gone = SharedComputer::ended(rows.value(), now);
    for (const ModelBukuSql &row : gone) {
        SharedComputer::removeFilesOf(row, cacheFolder());
        if (auto removed = m_localBooks.removeBook(row.idBuku); !removed)
            qCWarning(lcSession) << "An ended book could not be removed:" << removed.error();
    }
    if (!gone.isEmpty())
        m_localBooks.rowWritten();
    return int(gone.size());
}
