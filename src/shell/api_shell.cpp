#include "shell/api_shell.h"

#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "api/api_path.h"
#include "config/settings.h"
#include "session/session.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QPointer>

void ApiShell::connectSettings(Settings *settings) {
    APIPath::setBaseUrl(settings->apiUrl());
    // The base URL is one for the whole client, so one settings object drives it: wiring again
    // (tests do) replaces the earlier connection instead of adding one.
    static QMetaObject::Connection follow;
    QObject::disconnect(follow);
    follow = QObject::connect(settings, &Settings::changed, settings,
                              [settings] { APIPath::setBaseUrl(settings->apiUrl()); });
}

void ApiShell::connectNavigator(APIInterceptor *interceptor, Navigator *navigator) {
    if (!interceptor)
        interceptor = APIClient::instance()->interceptor();
    if (!navigator)
        navigator = Navigator::instance();
    interceptor->setSignInShowing(
        [navigator] { return Routes::signInRoutes.contains(navigator->currentPageName()); });
    // One navigator answers for the client: wiring again replaces the earlier connection.
    static QMetaObject::Connection leave;
    QObject::disconnect(leave);
    // An ended sign-in is a sign-out: the session writes the signed-out state (and on a shared
    // computer removes the student's books) and leads to library sign-in.
    leave = QObject::connect(interceptor, &APIInterceptor::signInEnded, navigator, [navigator] {
        [](QPointer<Session> session) -> QCoro::Task<> {
            if (session)
                co_await session->signInEndedByService();
        }(navigator->registry()->session());
    });
}
