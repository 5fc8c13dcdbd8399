#pragma once

#include "api/auth/auth_model.h"
#include "api/hak_akses/hak_akses_model.h"
#include "api/perpustakaan/perpustakaan_model.h"
#include "session/last_queries.h"
#include "session/local_books.h"
#include "session/reading_reports.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// What every screen shares, in one owner: the current library, the signed-in member's profile
// and balance, the start-up check's answer and the member's books on this computer. Screens and
// their controllers are handed the session (through the registry they are given) and follow its
// signals; none of them reaches into another screen's controller for these.
//
// Kept for the whole run: a sign-out empties it, a new sign-in fills it again.
class Session : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The registry holds the one session")

    Q_PROPERTY(bool hasLibrary READ hasLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    // The balance up to its first ".", "0" without a profile or a balance.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY profileChanged)

public:
    static inline const QString kSignOutNotStored =
        QStringLiteral("Keluar belum tersimpan di perangkat ini. Tutup aplikasi dan buka kembali.");
    // On a shared computer, books whose access ended are looked for this often.
    static constexpr int kEndedBooksCheckMs = 15 * 60 * 1000;

    explicit Session(QObject *parent = nullptr);

    // Forgets everything it holds, as at a new start (the registry's reset).
    void clear();

    // The route stack the session's operations lead on (the navigator over the same registry).
    void setNavigator(Navigator *navigator);
    [[nodiscard]] Navigator *navigator() const;

    // The library -------------------------------------------------------------------------
    [[nodiscard]] const std::optional<api::perpustakaan::Perpustakaan> &library() const {
        return m_library;
    }
    [[nodiscard]] bool hasLibrary() const { return m_library.has_value(); }
    void setLibrary(std::optional<api::perpustakaan::Perpustakaan> library);
    // The library id stored at sign-in, known before the library itself arrives.
    [[nodiscard]] QString storedLibraryId() const { return m_storedLibraryId; }
    void setStoredLibraryId(const QString &id);
    // The id the library's requests use: the library's own, else the stored one.
    [[nodiscard]] QString libraryId() const;
    [[nodiscard]] QUrl libraryLogoUrl() const;
    // The library (the service's answer) that the member switches to; written for the next start
    // and then the start-up runs again. False, with a snack bar, when the switch failed.
    QCoro::Task<bool> switchLibrary(api::hak_akses::Perpustakaan library);

    // The member --------------------------------------------------------------------------
    [[nodiscard]] const std::optional<api::auth::AuthProfile> &profile() const { return m_profile; }
    [[nodiscard]] bool hasProfile() const { return m_profile.has_value(); }
    void setProfile(std::optional<api::auth::AuthProfile> profile);
    // Fetches the profile (and with it the balance); a failure shows a snack bar. An older
    // fetch that a newer one replaced changes nothing.
    QCoro::Task<bool> refreshProfile();
    // The same, without waiting.
    Q_INVOKABLE void refreshProfileLater();
    // The balance as the service sends it; empty without a profile.
    [[nodiscard]] QString balance() const;
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] static QString balanceTextOf(const QString &balance);
    // The member the local rows are filed under: the profile's id, else the one stored at
    // sign-in (the same member, before the profile has arrived, or offline).
    QCoro::Task<QString> memberId();

    // The answer of the last valid start-up check.
    [[nodiscard]] const std::optional<api::auth::AuthValidate> &validation() const {
        return m_validation;
    }
    void setValidation(std::optional<api::auth::AuthValidate> validation);

    // The member's books -------------------------------------------------------------------
    [[nodiscard]] LocalBooks *localBooks() { return &m_localBooks; }
    // The reading reports of every reader, kept until the service has them.
    [[nodiscard]] ReadingReports *readingReports() { return &m_readingReports; }
    // What was searched in which book, for this run only; forgotten at sign-out.
    [[nodiscard]] LastQueries *lastQueries() { return &m_lastQueries; }
    // Folder of the covers (and the books); the application's cache folder unless set.
    [[nodiscard]] QString cacheFolder() const;
    void setCacheFolder(const QString &folder) { m_cacheFolder = folder; }
    // The collection changed on the service (a borrowing, a rental): its first page is fetched
    // and written to the local rows, and whoever shows the collection reloads it. Runs whether
    // or not the collection has been shown.
    QCoro::Task<bool> collectionChangedOnService();

    // Leaving -------------------------------------------------------------------------------
    // Clears the stack to the splash, whose check decides where the member goes.
    void restartFromSplash();
    // Signs out on this computer whatever the service answers, then opens library sign-in.
    QCoro::Task<> signOut();
    // The service ended the sign-in (an expired sign-in, a library no longer active, access
    // withdrawn): the same as a sign-out, without asking the service.
    QCoro::Task<> signInEndedByService();
    // On a shared computer, a sign-in still stored at start was left by a crash, a power cut or a
    // window closed without "Keluar": it is ended, with everything of its student, before the
    // start-up check. True when one was ended.
    QCoro::Task<bool> endStaleSignIn();
    // On a shared computer, the books whose loan or rental ended leave the computer (their files
    // and rows). How many went.
    int removeEndedBooks(const QDateTime &now = QDateTime::currentDateTime());

signals:
    void libraryChanged();
    void profileChanged();
    void validationChanged();
    // The collection on the service changed: lists of it load again.
    void collectionChanged();
    void signedOut();

private:
    // Writes the signed-out state and empties the session; on a shared computer also removes
    // everything of `member`.
    QCoro::Task<> endSignIn(QString member);
    // On a shared computer: the student's rows, stars, book files and remembered name go.
    QCoro::Task<> forgetStudent(QString member);

    QPointer<Navigator> m_navigator;
    std::optional<api::perpustakaan::Perpustakaan> m_library;
    QString m_storedLibraryId;
    std::optional<api::auth::AuthProfile> m_profile;
    std::optional<api::auth::AuthValidate> m_validation;
    LocalBooks m_localBooks;
    ReadingReports m_readingReports;
    LastQueries m_lastQueries;
    QString m_cacheFolder;
    quint64 m_profileFetch = 0;
    QTimer m_endedBooksTimer;
};
