#pragma once

#include <QString>
#include <QStringList>

// Every route name of the application, and the dialogs and sheets that are routes of their own.
// Written once here; the route table, the controllers and the tests use these names.
namespace Routes {

inline const QString splash = QStringLiteral("/splash");
inline const QString offline = QStringLiteral("/offline");
inline const QString offlineRead = QStringLiteral("/offline-read");
inline const QString update = QStringLiteral("/update");
inline const QString authLibrary = QStringLiteral("/auth-library");
inline const QString authUser = QStringLiteral("/auth-user");
inline const QString authRegister = QStringLiteral("/auth-register");
inline const QString home = QStringLiteral("/");
// The home screen alone, under the route name the route table has always used (deliberate).
inline const QString index = QStringLiteral("/index");
inline const QString token = QStringLiteral("/token");
inline const QString highlight = QStringLiteral("/highlight");
inline const QString search = QStringLiteral("/search");
inline const QString notifications = QStringLiteral("/notifications");
inline const QString books = QStringLiteral("/books");
inline const QString book = QStringLiteral("/book");
inline const QString read = QStringLiteral("/read");
inline const QString readCollection = QStringLiteral("/read-collection");
inline const QString category = QStringLiteral("/category");
inline const QString recommendation = QStringLiteral("/recommendation");
inline const QString wishlist = QStringLiteral("/wishlist");
inline const QString profile = QStringLiteral("/profile");
inline const QString resetPassword = QStringLiteral("/reset-password");
inline const QString faq = QStringLiteral("/faq");
inline const QString aboutApp = QStringLiteral("/about-app");
inline const QString aboutLibrary = QStringLiteral("/about-library");

// Dialogs and sheets are routes too; the route table names the screen of each and the type of
// the controller it is handed (its opener's).
inline const QString splashErrorDialog = QStringLiteral("/splash/error");
inline const QString registerInfoSheet = QStringLiteral("/auth-library/register-info");
inline const QString markAllReadDialog = QStringLiteral("/notifications/mark-all-read");
inline const QString readGoToPage = QStringLiteral("/reader/go-to-page");
inline const QString readReview = QStringLiteral("/reader/review");
inline const QString readAccessEnded = QStringLiteral("/reader/access-ended");
inline const QString homeSwitchDialog = QStringLiteral("/index/switch-library");
inline const QString homeCategoriesSheet = QStringLiteral("/index/categories");
inline const QString largeBanner = QStringLiteral("/index/banner");
inline const QString booksCategoryFilter = QStringLiteral("/books/category-filter");
inline const QString profileLogoutSheet = QStringLiteral("/profile/logout");
inline const QString collectionReadSheet = QStringLiteral("/collection/read");
inline const QString offlineReadSheet = QStringLiteral("/offline/read");
inline const QString bookReadOptions = QStringLiteral("/book/read-options");
inline const QString tokenInfoSheet = QStringLiteral("/token/info");
inline const QString idleSignOutDialog = QStringLiteral("/idle-sign-out");
inline const QString wishlistRemoveDialog = QStringLiteral("/wishlist/remove");

// While one of these is the top page, an ended sign-in is no reason to leave it: the sign-in
// forms show it as their error, and the splash leads to sign-in by itself.
inline const QStringList signInRoutes = {splash, authLibrary, authUser, authRegister};

} // namespace Routes
