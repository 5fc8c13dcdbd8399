/*
 * Builds the two tables the navigator looks routes up in. Page routes pair a name with a QML
 * screen, the type of controller that screen is handed, and a binding the navigator runs on
 * entering the route. Overlay routes carry no binding and are handed a controller found by type
 * among the entries below them. The root binding, AppBindings::dependencies, registers the tab
 * controllers and is reused both by bookListRoute and directly by several pages.
 */
#include "shell/app_routes.h"

#include "presentation/about_library/about_library_controller.h"
#include "presentation/auth/auth_binding.h"
#include "presentation/auth/auth_library_controller.h"
#include "presentation/auth/auth_user_controller.h"
#include "presentation/book/book_controller.h"
#include "presentation/books/books_controller.h"
#include "presentation/books/category_controller.h"
#include "presentation/books/recommendation_controller.h"
#include "presentation/books/search_page_controller.h"
#include "presentation/change_password/change_password_controller.h"
#include "presentation/collection/collection_controller.h"
#include "presentation/faq/faq_controller.h"
#include "presentation/home/home_controller.h"
#include "presentation/home_frame/home_frame_controller.h"
#include "presentation/idle_sign_out/idle_sign_out_controller.h"
#include "presentation/notification/notifications_controller.h"
#include "presentation/offline/offline_page_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/reader/offline_read_controller.h"
#include "presentation/reader/read_collection_controller.h"
#include "presentation/reader/read_controller.h"
#include "presentation/splash/splash_binding.h"
#include "presentation/splash/splash_controller.h"
#include "presentation/token/token_controller.h"
#include "presentation/wishlist/wishlist_controller.h"
#include "shell/registry.h"
#include "shell/routes.h"

namespace {

// A screen whose binding registers its controller lazily and hands it to the screen.
template <class C> RouteDef lazyRoute(const QString &name, const QString &screen) {
    // The binding calls lazyPut<C>() with no flag, unlike the tab controllers in AppBindings,
    // which pass true. The lambda captures nothing, so it converts to the table's binding type as
    // it stands.
    return {name, screen, &C::staticMetaObject, [](Registry &r) { r.lazyPut<C>(); }};
}

// A screen that lists the current library's books: the shared controllers that hold the library
// are there too.
template <class C> RouteDef bookListRoute(const QString &name, const QString &screen) {
    // The root binding runs first, so entering any book list also registers the four tab
    // controllers before the screen's own controller.
    return {name, screen, &C::staticMetaObject, [](Registry &r) {
                AppBindings::dependencies(r);
                r.lazyPut<C>();
            }};
}

} // namespace

// The navigator's findRoute returns the first entry whose name matches, so a repeated name here
// would be shadowed by the earlier one.
RouteTable AppRoutes::pages() {
    // Entries written out in braces are the ones that do not fit the helpers. Splash and the three
    // auth routes use their feature's binding, and authUser and authRegister share
    // AuthUserController. Highlight, wishlist and profile run only the root binding, so their
    // screens get the shared controller. Update and aboutApp have no controller type and an empty
    // binding: enter skips the binding and controllerFor returns null for them.
    return {
        {Routes::splash, QStringLiteral("presentation/splash/SplashPage.qml"),
         &SplashController::staticMetaObject, SplashBinding::dependencies},
        lazyRoute<OfflinePageController>(Routes::offline,
                                         QStringLiteral("presentation/offline/OfflinePage.qml")),
        {Routes::offlineRead, QStringLiteral("presentation/reader/OfflineReadPage.qml"),
         &OfflineReadController::staticMetaObject,
         [](Registry &r) { r.lazyPut<OfflineReadController>(); }},
        {Routes::update, QStringLiteral("presentation/update/UpdatePage.qml"), nullptr, {}},
        {Routes::authLibrary, QStringLiteral("presentation/auth/AuthLibraryPage.qml"),
         &AuthLibraryController::staticMetaObject, AuthBinding::dependencies},
        {Routes::authUser, QStringLiteral("presentation/auth/AuthUserPage.qml"),
         &AuthUserController::staticMetaObject, AuthBinding::dependencies},
        {Routes::authRegister, QStringLiteral("presentation/auth/AuthRegisterPage.qml"),
         &AuthUserController::staticMetaObject, AuthBinding::dependencies},
        {Routes::home, QStringLiteral("presentation/home_frame/HomeFramePage.qml"),
         &HomeFrameController::staticMetaObject,
         [](Registry &r) { r.lazyPut<HomeFrameController>(); }},
        lazyRoute<HomeController>(Routes::index, QStringLiteral("presentation/home/HomePage.qml")),
        lazyRoute<TokenController>(Routes::token,
                                   QStringLiteral("presentation/token/TokenPage.qml")),
        {Routes::highlight, QStringLiteral("presentation/highlight/HighlightPage.qml"),
         &HomeController::staticMetaObject, AppBindings::dependencies},
        bookListRoute<SearchPageController>(Routes::search,
                                            QStringLiteral("presentation/books/SearchPage.qml")),
        lazyRoute<NotificationsController>(
            Routes::notifications,
            QStringLiteral("presentation/notification/NotificationsPage.qml")),
        bookListRoute<BooksController>(Routes::books,
                                       QStringLiteral("presentation/books/BooksPage.qml")),
        lazyRoute<BookController>(Routes::book, QStringLiteral("presentation/book/BookPage.qml")),
        lazyRoute<ReadController>(Routes::read, QStringLiteral("presentation/reader/ReadPage.qml")),
        lazyRoute<ReadCollectionController>(
            Routes::readCollection, QStringLiteral("presentation/reader/ReadCollectionPage.qml")),
        bookListRoute<CategoryController>(Routes::category,
                                          QStringLiteral("presentation/books/CategoryPage.qml")),
        bookListRoute<RecommendationController>(
            Routes::recommendation, QStringLiteral("presentation/books/RecommendationPage.qml")),
        {Routes::wishlist, QStringLiteral("presentation/wishlist/WishlistPage.qml"),
         &WishlistController::staticMetaObject, AppBindings::dependencies},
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
    // An overlay's binding is its page's. It is handed the controller of the entry under it whose
    // type is (or derives from) the one named here, else the registry's of that type: the three
    // readers share their dialogs this way.
    const auto overlay = [](const QString &name, const char *screen, const QMetaObject *type) {
        // The binding stays empty because openOverlay never runs one. A null type, as for
        // largeBanner, gives an entry without a controller, so controllerFor returns null for it.
        return RouteDef{name, QString::fromLatin1(screen), type, {}};
    };
    // openOverlay looks names up only in this table; a name missing here is reported through
    // unknownRoute and nothing opens. The three reader overlays name BookReaderController, so
    // openerController matches whichever reader entry below derives from it.
    return {
        overlay(Routes::splashErrorDialog, "presentation/splash/SplashErrorDialog.qml",
                &SplashController::staticMetaObject),
        overlay(Routes::registerInfoSheet, "presentation/auth/RegisterInfo.qml",
                &AuthLibraryController::staticMetaObject),
        overlay(Routes::markAllReadDialog, "presentation/notification/MarkAllReadDialog.qml",
                &NotificationsController::staticMetaObject),
        overlay(Routes::readGoToPage, "presentation/reader/ReadGoToPage.qml",
                &BookReaderController::staticMetaObject),
        overlay(Routes::readReview, "presentation/reader/ReadReviewDialog.qml",
                &BookReaderController::staticMetaObject),
        overlay(Routes::readAccessEnded, "presentation/reader/ReadAccessEndedDialog.qml",
                &BookReaderController::staticMetaObject),
        overlay(Routes::homeSwitchDialog, "presentation/home/HomeSwitchDialog.qml",
                &HomeController::staticMetaObject),
        overlay(Routes::homeCategoriesSheet, "presentation/home/HomeCategoriesModal.qml",
                &HomeController::staticMetaObject),
        overlay(Routes::largeBanner, "presentation/home/LargeBanner.qml", nullptr),
        overlay(Routes::booksCategoryFilter, "presentation/books/BooksCategoryFilter.qml",
                &BooksController::staticMetaObject),
        overlay(Routes::profileLogoutSheet, "presentation/profile/ProfileLogoutDialog.qml",
                &ProfileController::staticMetaObject),
        overlay(Routes::collectionReadSheet, "presentation/collection/CollectionReadDialog.qml",
                &CollectionController::staticMetaObject),
        overlay(Routes::offlineReadSheet, "presentation/offline/OfflineReadDialog.qml",
                &OfflinePageController::staticMetaObject),
        overlay(Routes::bookReadOptions, "presentation/book/BookReadOptions.qml",
                &BookController::staticMetaObject),
        overlay(Routes::tokenInfoSheet, "presentation/token/TokenInfo.qml",
                &TokenController::staticMetaObject),
        overlay(Routes::idleSignOutDialog, "presentation/idle_sign_out/IdleSignOutDialog.qml",
                &IdleSignOutController::staticMetaObject),
        overlay(Routes::wishlistRemoveDialog, "presentation/wishlist/WishlistRemoveDialog.qml",
                &WishlistController::staticMetaObject),
    };
}

// The binding runs inside Navigator::enter while the leaving routes are marked, so these
// registrations may replace ones held by a route being removed. It runs for every book list and
// for the highlight, wishlist and profile routes, not just once.
void AppBindings::dependencies(Registry &registry) {
    // The controllers of the four tabs, shared with the screens that reach across them: made
    // at their first lookup, gone with the route that was showing then (the tab frame), and
    // made afresh at the next lookup. What they share lives in the session, not in them.
    registry.lazyPut<HomeController>(true);
    registry.lazyPut<ProfileController>(true);
    registry.lazyPut<CollectionController>(true);
    registry.lazyPut<WishlistController>(true);
}
