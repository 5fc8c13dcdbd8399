#include "api_shell.h"

#include "api_client.h"
#include "api_interceptor.h"
#include "navigator.h"

void ApiShell::connectNavigator(APIInterceptor *interceptor) {
    if (!interceptor)
        interceptor = APIClient::instance()->interceptor();
    auto *navigator = Navigator::instance();
    QObject::connect(interceptor, &APIInterceptor::signInEnded, navigator,
                     [navigator] { navigator->clearAndOpen(QStringLiteral("/auth-library")); });
}
