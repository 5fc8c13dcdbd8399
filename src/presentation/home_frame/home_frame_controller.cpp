/*
 * Hands the tab frame its tab controllers from the registry and gives the frame its swipe and
 * back-key rules as static functions. Home, profile and wishlist are looked up in onInit, each
 * only when not yet set and registered; the collection is looked up on the first read of its
 * property. All four are held by QPointer, so a controller that is deleted reads as null.
 */
#include "presentation/home_frame/home_frame_controller.h"

#include "presentation/home/home_controller.h"
#include "presentation/profile/profile_controller.h"
#include "shell/registry.h"

#include <QGuiApplication>
#include <QInputMethod>

using namespace Qt::StringLiterals;

HomeFrameController::HomeFrameController(Navigator *navigator, QObject *parent)
    : Controller(navigator, parent) {
    // There may be no input method; its visibleChanged is passed on as keyboardShownChanged, so
    // QML reads the static getter again.
    if (QInputMethod *im = QGuiApplication::inputMethod())
        connect(im, &QInputMethod::visibleChanged, this,
                &HomeFrameController::keyboardShownChanged);
}

bool HomeFrameController::keyboardShown() {
    const QInputMethod *im = QGuiApplication::inputMethod();
    return im && im->isVisible();
}

void HomeFrameController::onInit() {
    // The home controller first: it is the one whose start-up the frame waits for.
    if (!m_home && registry()->isRegistered<HomeController>())
        setHome(registry()->find<HomeController>());
    if (!m_profile && registry()->isRegistered<ProfileController>())
        setProfile(registry()->find<ProfileController>());
    // The wishlist has no setter, so it is assigned and signalled here.
    if (!m_wishlist && registry()->isRegistered<WishlistController>()) {
        m_wishlist = registry()->find<WishlistController>();
        emit wishlistChanged();
    }
}

void HomeFrameController::setHome(HomeController *home) {
    if (m_home == home)
        return;
    m_home = home;
    emit homeChanged();
}

void HomeFrameController::setProfile(ProfileController *profile) {
    if (m_profile == profile)
        return;
    m_profile = profile;
    emit profileChanged();
}

CollectionController *HomeFrameController::collection() {
    // The lookup happens during the read itself, so the first binding that reads the property
    // already gets the controller.
    if (!m_collection && registry()->isRegistered<CollectionController>())
        m_collection = registry()->find<CollectionController>();
    return m_collection;
}

QStringList HomeFrameController::tabLabels() {
    return {u"Beranda"_s, u"Wishlist"_s, u"Koleksi"_s, u"Akun"_s};
}

QStringList HomeFrameController::tabIcons() {
    return {u"tab-home"_s, u"tab-wishlist"_s, u"tab-collection"_s, u"tab-account"_s};
}

int HomeFrameController::tabAfterSwipe(int current, double velocity) {
    // A negative velocity is a drag to the left: from tab 1 it gives 2, but from tab 3 (kTabCount
    // - 1) it stays 3. A velocity of zero keeps the tab.
    if (velocity < 0 && current < kTabCount - 1)
        return current + 1;
    if (velocity > 0 && current > 0)
        return current - 1;
    return current;
}

HomeFrameController::BackStep HomeFrameController::backStep(int current, bool tabCanPop) {
    // For example: tab 0 with nothing to pop gives RouteBack, any tab that can pop gives PopTab,
    // and tab 2 with nothing to pop gives FirstTab.
    if (current == 0 && !tabCanPop)
        return BackStep::RouteBack;
    if (tabCanPop)
        return BackStep::PopTab;
    return BackStep::FirstTab;
}
