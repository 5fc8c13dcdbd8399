#include "shell/api_shell.h"

#include "api/api_client.h"
#include "api/api_interceptor.h"
#include "api/api_path.h"
#include "config/settings.h"
#include "shell/navigator.h"
#include "shell/routes.h"

void ApiShell::connectSettings(Settings *settings) {
    APIPath::setBaseUrl(settings->apiUrl());
    // One connection per settings object, however often the shell is wired (tests rewire it).
    QObject::connect(
        settings, &Settings::changed, settings,
        [settings] { APIPath::setBaseUrl(settings->apiUrl()); }, Qt::UniqueConnection);
}

void ApiShell::connectNavigator(APIInterceptor *interceptor, Navigator *navigator) {
    if (!interceptor)
        interceptor = APIClient::instance()->interceptor();
    if (!navigator)
        navigator = Navigator::instance();
    interceptor->setSignInShowing(
        [navigator] { return Routes::signInRoutes.contains(navigator->currentPageName()); });
    QObject::connect(interceptor, &APIInterceptor::signInEnded, navigator,
                     [navigator] { navigator->clearAndOpen(Routes::authLibrary); });
}
