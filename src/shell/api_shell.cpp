#include "api_shell.h"

#include "api_client.h"
#include "api_interceptor.h"
#include "navigator.h"

void ApiShell::connectNavigator(APIInterceptor *interceptor) {
    if (!interceptor)
        interceptor = APIClient::instance()->interceptor();
    auto *navigator = Navigator::instance();
    // A refused sign-in on a sign-in screen is the form's error, not a reason to leave it.
    interceptor->setRouteNameProvider([navigator] { return navigator->currentPageName(); });
    QObject::connect(interceptor, &APIInterceptor::signInEnded, navigator,
                     [navigator] { navigator->clearAndOpen(QStringLiteral("/auth-library")); });
}
