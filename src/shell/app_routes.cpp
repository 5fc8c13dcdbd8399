#include "shell/app_routes.h"

#include "presentation/about_library/about_library_controller.h"
#include "presentation/auth/auth_binding.h"
#include "presentation/auth/auth_library_controller.h"
#include "presentation/auth/auth_user_controller.h"
#include "presentation/change_password/change_password_controller.h"
#include "presentation/faq/faq_controller.h"
#include "presentation/index/index_controller.h"
#include "presentation/navigator/navigator_controller.h"
#include "presentation/notification/notifications_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/read/read_controller.h"
#include "presentation/read_collection/read_collection_controller.h"
#include "presentation/splash/splash_binding.h"
#include "presentation/splash/splash_controller.h"
#include "shell/registry.h"
#include "shell/routes.h"

namespace {

// Screens not built yet show the route's name.
const QString kPlaceholder = QStringLiteral("shell/PlaceholderPage.qml");

RouteDef placeholder(const QString &name) {
    return {name, kPlaceholder, nullptr, {}};
}

// A screen whose binding registers its controller lazily and hands it to the screen.
template <class C> RouteDef lazyRoute(const QString &name, const QString &screen) {
    return {name, screen, &C::staticMetaObject, [](Registry &r) { r.lazyPut<C>(); }};
}

} // namespace

RouteTable AppRoutes::pages() {
    return {
        {Routes::splash, QStringLiteral("presentation/splash/SplashPage.qml"),
         &SplashController::staticMetaObject, SplashBinding::dependencies},
        placeholder(Routes::offline),
        placeholder(Routes::offlineRead),
        {Routes::update, QStringLiteral("presentation/update/UpdatePage.qml"), nullptr, {}},
        {Routes::authLibrary, QStringLiteral("presentation/auth/AuthLibraryPage.qml"),
         &AuthLibraryController::staticMetaObject, AuthBinding::dependencies},
        {Routes::authUser, QStringLiteral("presentation/auth/AuthUserPage.qml"),
         &AuthUserController::staticMetaObject, AuthBinding::dependencies},
        {Routes::authRegister, QStringLiteral("presentation/auth/AuthRegisterPage.qml"),
         &AuthUserController::staticMetaObject, AuthBinding::dependencies},
        {Routes::home, QStringLiteral("presentation/navigator/NavigatorPage.qml"),
         &NavigatorController::staticMetaObject,
         [](Registry &r) {
             r.lazyPut<NavigatorController>(std::function<NavigatorController *()>(
                 [&r] { return new NavigatorController(nullptr, &r); }));
         }},
        lazyRoute<IndexController>(Routes::index,
                                   QStringLiteral("presentation/index/IndexPage.qml")),
        placeholder(Routes::token),
        {Routes::highlight, QStringLiteral("presentation/highlight/HighlightPage.qml"),
         &IndexController::staticMetaObject, AppBindings::dependencies},
        placeholder(Routes::search),
        lazyRoute<NotificationsController>(
            Routes::notifications,
            QStringLiteral("presentation/notification/NotificationsPage.qml")),
        placeholder(Routes::books),
        placeholder(Routes::book),
        lazyRoute<ReadController>(Routes::read, QStringLiteral("presentation/read/ReadPage.qml")),
        lazyRoute<ReadCollectionController>(
            Routes::readCollection,
            QStringLiteral("presentation/read_collection/ReadCollectionPage.qml")),
        placeholder(Routes::category),
        placeholder(Routes::recommendation),
        placeholder(Routes::wishlist),
        {Routes::profile, QStringLiteral("presentation/profile/ProfilePage.qml"),
         &ProfileController::staticMetaObject, AppBindings::dependencies},
        lazyRoute<ChangePasswordController>(
            Routes::resetPassword,
            QStringLiteral("presentation/change_password/ChangePasswordPage.qml")),
        lazyRoute<FAQController>(Routes::faq, QStringLiteral("presentation/faq/FAQPage.qml")),
        {Routes::aboutApp, QStringLiteral("presentation/about_app/AboutAppPage.qml"), nullptr, {}},
        lazyRoute<AboutLibraryController>(
            Routes::aboutLibrary,
            QStringLiteral("presentation/about_library/AboutLibraryPage.qml")),
    };
}

RouteTable AppRoutes::overlays() {
    // An overlay's binding is its page's: it only names the controller it is handed.
    return {
        {Routes::splashErrorDialog,
         Routes::splashErrorDialog,
         &SplashController::staticMetaObject,
         {}},
        {Routes::registerInfoSheet,
         Routes::registerInfoSheet,
         &AuthLibraryController::staticMetaObject,
         {}},
        {Routes::markAllReadDialog,
         Routes::markAllReadDialog,
         &NotificationsController::staticMetaObject,
         {}},
        {Routes::readGoToPage, Routes::readGoToPage, &ReadController::staticMetaObject, {}},
        {Routes::readReview, Routes::readReview, &ReadController::staticMetaObject, {}},
        {Routes::readCollectionGoToPage,
         Routes::readCollectionGoToPage,
         &ReadCollectionController::staticMetaObject,
         {}},
        {Routes::readCollectionReview,
         Routes::readCollectionReview,
         &ReadCollectionController::staticMetaObject,
         {}},
        {Routes::indexSwitchDialog,
         Routes::indexSwitchDialog,
         &IndexController::staticMetaObject,
         {}},
        {Routes::indexCategoriesSheet,
         Routes::indexCategoriesSheet,
         &IndexController::staticMetaObject,
         {}},
        {Routes::profileLogoutSheet,
         Routes::profileLogoutSheet,
         &ProfileController::staticMetaObject,
         {}},
    };
}

void AppBindings::dependencies(Registry &registry) {
    // The controllers of the four tabs, shared with the screens that reach across them: made
    // at their first lookup, gone with the route that was showing then (the tab frame), and
    // made afresh at the next lookup. The wishlist and collection controllers join them here
    // with their screens.
    registry.lazyPut<IndexController>(std::function<IndexController *()>([&registry] {
                                          return new IndexController(nullptr, &registry);
                                      }),
                                      true);
    registry.lazyPut<ProfileController>(true);
}
