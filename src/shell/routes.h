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

// Dialogs and sheets, named by their screen in the QML module.
inline const QString splashErrorDialog =
    QStringLiteral("presentation/splash/SplashErrorDialog.qml");
inline const QString registerInfoSheet = QStringLiteral("presentation/auth/RegisterInfo.qml");
inline const QString markAllReadDialog =
    QStringLiteral("presentation/notification/MarkAllReadDialog.qml");
inline const QString readGoToPage = QStringLiteral("presentation/read/ReadGoToPage.qml");
inline const QString readReview = QStringLiteral("presentation/read/ReadReviewDialog.qml");
inline const QString readCollectionGoToPage =
    QStringLiteral("presentation/read_collection/ReadCollectionGoToPage.qml");
inline const QString readCollectionReview =
    QStringLiteral("presentation/read_collection/ReadCollectionReviewDialog.qml");
inline const QString indexSwitchDialog = QStringLiteral("presentation/index/IndexSwitchDialog.qml");
inline const QString indexCategoriesSheet =
    QStringLiteral("presentation/index/IndexCategoriesModal.qml");
inline const QString largeBanner = QStringLiteral("presentation/index/LargeBanner.qml");
inline const QString booksCategoryFilter =
    QStringLiteral("presentation/books/BooksCategoryFilter.qml");
inline const QString profileLogoutSheet =
    QStringLiteral("presentation/profile/ProfileLogoutDialog.qml");
inline const QString collectionReadSheet =
    QStringLiteral("presentation/collection/CollectionReadDialog.qml");
inline const QString offlineReadSheet =
    QStringLiteral("presentation/offline/OfflineReadDialog.qml");
inline const QString offlineReadGoToPage =
    QStringLiteral("presentation/offline/OfflineReadGoToPage.qml");
inline const QString bookReadOptions = QStringLiteral("presentation/book/BookReadOptions.qml");
inline const QString tokenInfoSheet = QStringLiteral("presentation/token/TokenInfo.qml");
inline const QString idleSignOutDialog =
    QStringLiteral("presentation/idle_sign_out/IdleSignOutDialog.qml");
inline const QString wishlistRemoveDialog =
    QStringLiteral("presentation/wishlist/WishlistRemoveDialog.qml");

// While one of these is the top page, an ended sign-in is no reason to leave it: the sign-in
// forms show it as their error, and the splash leads to sign-in by itself.
inline const QStringList signInRoutes = {splash, authLibrary, authUser, authRegister};

} // namespace Routes
