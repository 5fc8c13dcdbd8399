#pragma once

#include "api/auth/auth_model.h"
#include "shell/controller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class Navigator;

// The start-up check of the stored sign-in. It first saves a sign-out left unsaved last time;
// signed out ("isLogin" false) it goes straight to library sign-in. Otherwise it asks the
// service whether the stored sign-in is still valid and goes on to the home route (valid), to
// library sign-in (the service refused it: 400, 401 or 403 with its message) or to the error
// dialog that offers a retry or the offline library (no connection, or the service in trouble:
// 5xx, 408, 429, an answer that is not the service's). Kept for the whole run; each time
// "/splash" is entered the check runs again (the session's restartFromSplash). A valid check's
// answer is kept by the session.
class SplashController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SplashBinding registers the one SplashController")
    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // A shared computer offers no offline library: without a signed-in student, the books on it
    // are nobody's to read.
    Q_PROPERTY(bool offlineOffered READ offlineOffered CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)

public:
    enum class Outcome {
        Home,           // "/" opened
        SignIn,         // "/auth-library" opened
        NoConnection,   // the error dialog opened: no answer
        ServiceTrouble, // the error dialog opened: the service could not serve the check
        Superseded,     // a newer check (or the end of the controller) made this one moot
    };
    Q_ENUM(Outcome)

    // Without a navigator the application's own is used.
    explicit SplashController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    // Starts the check without waiting for it.
    void onInit() override;
    // The check itself; the answer of an older run that a newer one replaced is dropped.
    QCoro::Task<Outcome> check();

    // "Muat Ulang": closes the error dialog and the snack bar, then checks again.
    Q_INVOKABLE void reload();
    // "Mode Offline".
    Q_INVOKABLE void openOffline();

    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] QString versionText() const;
    [[nodiscard]] static bool offlineOffered();
    [[nodiscard]] static QString errorText();

signals:
    void checkingChanged();

private:
    void setChecking(bool checking);

    quint64 m_run = 0;
    bool m_checking = false;
};
