#include "app_routes.h"

#include "auth_binding.h"
#include "change_password_controller.h"
#include "registry.h"
#include "splash_binding.h"

namespace {

// Screens not built yet show the route's name.
const QString kPlaceholder = QStringLiteral("shell/PlaceholderPage.qml");

} // namespace

RouteTable AppRoutes::pages() {
    // name, screen, binding name, binding
    return {
        {QStringLiteral("/splash"), QStringLiteral("presentation/splash/SplashPage.qml"),
         QStringLiteral("SplashBinding"), SplashBinding::dependencies},
        {QStringLiteral("/offline"), kPlaceholder, QStringLiteral("OfflineBinding"), {}},
        {QStringLiteral("/offline-read"), kPlaceholder, QStringLiteral("OfflineReadBinding"), {}},
        {QStringLiteral("/update"), QStringLiteral("presentation/update/UpdatePage.qml"), {}, {}},
        {QStringLiteral("/auth-library"), QStringLiteral("presentation/auth/AuthLibraryPage.qml"),
         QStringLiteral("AuthBinding"), AuthBinding::dependencies},
        {QStringLiteral("/auth-user"), QStringLiteral("presentation/auth/AuthUserPage.qml"),
         QStringLiteral("AuthBinding"), AuthBinding::dependencies},
        {QStringLiteral("/auth-register"), QStringLiteral("presentation/auth/AuthRegisterPage.qml"),
         QStringLiteral("AuthBinding"), AuthBinding::dependencies},
        {QStringLiteral("/"), kPlaceholder, QStringLiteral("NavigatorBinding"), {}},
        {QStringLiteral("/index"), kPlaceholder, QStringLiteral("IndexBinding"), {}},
        {QStringLiteral("/token"), kPlaceholder, QStringLiteral("TokenBinding"), {}},
        {QStringLiteral("/highlight"), kPlaceholder, {}, {}},
        {QStringLiteral("/search"), kPlaceholder, QStringLiteral("SearchBinding"), {}},
        {QStringLiteral("/notifications"), kPlaceholder, QStringLiteral("NotificationsBinding"), {}},
        {QStringLiteral("/books"), kPlaceholder, QStringLiteral("BooksBinding"), {}},
        {QStringLiteral("/book"), kPlaceholder, QStringLiteral("BookBinding"), {}},
        {QStringLiteral("/read"), kPlaceholder, QStringLiteral("ReadBinding"), {}},
        {QStringLiteral("/read-collection"), kPlaceholder, QStringLiteral("ReadCollectionBinding"), {}},
        {QStringLiteral("/category"), kPlaceholder, QStringLiteral("CategoryBinding"), {}},
        {QStringLiteral("/recommendation"), kPlaceholder, QStringLiteral("RecommendationBinding"), {}},
        {QStringLiteral("/wishlist"), kPlaceholder, QStringLiteral("WishlistBinding"), {}},
        {QStringLiteral("/profile"), kPlaceholder, {}, {}},
        {QStringLiteral("/reset-password"),
         QStringLiteral("presentation/change_password/ChangePasswordPage.qml"),
         QStringLiteral("ChangePasswordBinding"),
         [](Registry &r) { r.lazyPut<ChangePasswordController>(); }},
        {QStringLiteral("/faq"), kPlaceholder, QStringLiteral("FAQBinding"), {}},
        {QStringLiteral("/about-app"), kPlaceholder, {}, {}},
        {QStringLiteral("/about-library"), kPlaceholder, QStringLiteral("AboutLibraryBinding"), {}},
    };
}

void AppBindings::dependencies(Registry &registry) {
    // IndexController, WishlistController, CollectionController and ProfileController are
    // registered here, lazy and renewable, as their screens arrive.
    Q_UNUSED(registry);
}
