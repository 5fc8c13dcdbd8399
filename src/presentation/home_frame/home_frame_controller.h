#pragma once

#include "presentation/collection/collection_controller.h"
#include "presentation/home/home_controller.h"
#include "presentation/profile/profile_controller.h"
#include "presentation/wishlist/wishlist_controller.h"
#include "shell/controller.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Navigator;

// The tab frame of a signed-in member ("/"). It hands its tabs their controllers, found in the
// registry when the frame is built: that first lookup makes the home controller, whose
// start-up loads the library, and the profile controller. Both belong to the frame and go
// with it. The rules of moving between tabs live here, so the frame only draws them.
class HomeFrameController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeController *home READ home WRITE setHome NOTIFY homeChanged)
    Q_PROPERTY(ProfileController *profile READ profile WRITE setProfile NOTIFY profileChanged)
    // Made at the first look, when the collection tab is first shown.
    Q_PROPERTY(CollectionController *collection READ collection NOTIFY collectionChanged)
    Q_PROPERTY(WishlistController *wishlist READ wishlist NOTIFY wishlistChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    // Drawings of the tab icons, by tab (HomeIcons names).
    Q_PROPERTY(QStringList tabIcons READ tabIcons CONSTANT)
    // An on-screen keyboard is up: the tab bar makes way for it (a desktop has none).
    Q_PROPERTY(bool keyboardShown READ keyboardShown NOTIFY keyboardShownChanged)

public:
    // What the back key does on the frame.
    enum class BackStep {
        RouteBack, // the route stack's own back
        PopTab,    // back within the tab's own stack
        FirstTab,  // to "Beranda"
    };
    Q_ENUM(BackStep)

    static constexpr int kTabCount = 4;

    // Without a navigator, the application's own.
    explicit HomeFrameController(Navigator *navigator = nullptr, QObject *parent = nullptr);

    void onInit() override;

    [[nodiscard]] HomeController *home() const { return m_home; }
    void setHome(HomeController *home);
    [[nodiscard]] ProfileController *profile() const { return m_profile; }
    void setProfile(ProfileController *profile);
    [[nodiscard]] CollectionController *collection();
    [[nodiscard]] WishlistController *wishlist() const { return m_wishlist; }
    [[nodiscard]] static bool keyboardShown();
    [[nodiscard]] static QStringList tabLabels();
    [[nodiscard]] static QStringList tabIcons();

    // The tab after a horizontal drag that ended at `velocity` (points per second along x):
    // towards the left the next tab, towards the right the previous one, never past the ends.
    Q_INVOKABLE static int tabAfterSwipe(int current, double velocity);
    // The back key on tab `current`, whose own stack can go back or not.
    Q_INVOKABLE static HomeFrameController::BackStep backStep(int current, bool tabCanPop);

signals:
    void homeChanged();
    void profileChanged();
    void collectionChanged();
    void wishlistChanged();
    void keyboardShownChanged();

private:
    QPointer<HomeController> m_home;
    QPointer<ProfileController> m_profile;
    QPointer<CollectionController> m_collection;
    QPointer<WishlistController> m_wishlist;
};
