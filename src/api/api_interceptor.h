#pragma once

#include "api/api_client.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// The stored token pair, read fresh from the preferences on every use.
struct Tokens {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
};
QCoro::Task<Tokens> getTokens();

// Sits inside APIClient and sees every request and every failed request.
//
// Before a request it sets "Authorization: Bearer <access token>" ("Bearer null" without one).
// A 400 or 401 answer that carries the service's message is judged (anything else, a gateway's
// page or a 5xx among them, passes on and never touches the sign-in):
//  - the request carried a token that is no longer the stored one: the answer is about a
//    sign-in that has moved on, whatever it says, and the request goes again with the stored
//    token;
//  - its message contains "Waktu login sudah habis", "mengubah password" or "Perpustakaan tidak
//    aktif", or no access token is stored: the sign-in has ended. An ended sign-in is stored as
//    signed out (as a sign-out is), signInEnded() is emitted unless a sign-in screen shows, and
//    the caller still gets its failure;
//  - it is exactly "Akses token expired": the pair is refreshed at "/auth/refresh" through the
//    same client, stored, and the request is sent again (same method, path, body, query) with
//    the new token; the caller gets that answer, or the refresh's failure. A repeated request
//    answered "Akses token expired" again fails, so an unhappy server cannot make us loop;
//  - anything else passes on unchanged.
//
// One refresh at a time. The home screen sends several requests at once and they expire
// together; a service that rotates refresh tokens answers every refresh but the first with
// "Waktu login sudah habis", which would end a sign-in that is perfectly valid. So requests that
// expire while a refresh runs wait for it and are repeated with its pair, and a request sent
// before the stored token changed (another request has refreshed since) is simply repeated.
// A refresh answer without both tokens counts as a failed refresh and leaves the stored pair.
//
// Once a sign-out has started, nothing is refreshed or repeated, and a refresh that was on its
// way when it started does not store its pair.
class APIInterceptor : public QObject {
    Q_OBJECT

public:
    // Whether a sign-in screen is the page on top.
    using SignInShowing = std::function<bool()>;

    static inline const QString kTokenExpired = QStringLiteral("Akses token expired");
    static inline const QStringList kSignInEndedTexts = {
        QStringLiteral("Waktu login sudah habis"), QStringLiteral("mengubah password"),
        QStringLiteral("Perpustakaan tidak aktif")};

    // How often one request goes again because its answer was about a replaced token.
    static constexpr int kMaxStaleRepeats = 2;
    // How long a sign-out waits for a refresh on its way, so that it can carry the newest token.
    static constexpr std::chrono::milliseconds kSignOutWaitsForRefresh{5000};

    explicit APIInterceptor(APIClient *client, QObject *parent = nullptr);

    // While a sign-in screen shows, an ended sign-in is that form's error and does not navigate.
    // The shell answers from the navigator; without an answer, no sign-in screen is taken to show.
    void setSignInShowing(SignInShowing check) { m_signInShowing = std::move(check); }

    // How a refresh ended: with a new pair stored, or not. `failure` is the refresh's own
    // failed answer, which the waiting requests end with; without it they keep their own.
    struct RefreshOutcome {
        bool refreshed = false;
        std::optional<HttpResult> failure;
    };

    QCoro::Task<> onRequest(HttpRequest &request);
    QCoro::Task<HttpResult> onError(HttpRequest request, HttpResult error);
    QCoro::Task<HttpResult> onAccessExpired(HttpRequest request, HttpResult error);
    // Posts the stored refresh token and stores the new pair, or joins the refresh that runs.
    QCoro::Task<RefreshOutcome> refreshAccessToken();

    // The first step of a sign-out: lets a refresh on its way store its pair (for a while), so
    // that the sign-out request which follows carries the newest token, and then marks the
    // sign-out as started (SharedPreferencesManager::beginSignOut()): from then on no answer
    // stores tokens. The sign-out then tells the service and stores the signed-out state with
    // SharedPreferencesManager::writeSignedOut().
    QCoro::Task<> beginSignOut();

    // The text form of the "message" of an error body; the word null when there is none.
    static QString messageOf(const QByteArray &body);

signals:
    // The server ended the sign-in while no sign-in screen shows: the shell returns the user to
    // library sign-in.
    void signInEnded();
    // The refresh that was running has ended; requests that waited for it go on.
    void refreshSettled();

private:
    QCoro::Task<RefreshOutcome> runRefresh();

    QPointer<APIClient> m_client;
    SignInShowing m_signInShowing;
    bool m_refreshing = false;
    quint64 m_settledRefreshes = 0;
    RefreshOutcome m_lastRefresh;
};
