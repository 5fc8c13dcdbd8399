#pragma once

// The stage the controller tests build before each test: a loopback server as the API root,
// when asked a fresh local database and cache folder, and a registry with a navigator over the
// application's routes. A test class derives from it (after QObject) and uses the members as its
// own:
//
//     void init() {
//         scriptWorld(serve());          // script before anything can ask
//         navigate(Routes::home);
//     }
//     void cleanup() { tearDown(); }
//
// What differs from test to test (the stored sign-in, the theme, the controllers) stays in the
// test, in the order it needs.

#include "scoped_database_home.h"
#include "script_server.h"
#include "shared/snackbar.h"
#include "shell/app_routes.h"
#include "shell/navigator.h"
#include "shell/registry.h"
#include "sign_in_fixture.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ControllerBed {
public:
    enum class Disk {
        None,
        Fresh, // a new local database and an empty cache folder
    };

    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<ScopedDatabaseHome> db; // with Disk::Fresh
    std::unique_ptr<QTemporaryDir> cache;   // with Disk::Fresh
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Navigator> nav;

    // A new server, which the API now asks.
    ScriptServer &serve(Disk disk = Disk::None) {
        server = std::make_unique<ScriptServer>();
        signin_test::pointApiAt(server->url());
        if (disk == Disk::Fresh) {
            db = std::make_unique<ScopedDatabaseHome>();
            cache = std::make_unique<QTemporaryDir>();
        }
        return *server;
    }

    // A new registry, and a navigator over it with `routes` and the application's overlays;
    // `route` is open unless it is empty.
    Navigator &navigate(const QString &route = {}, RouteTable routes = AppRoutes::pages()) {
        registry = std::make_unique<Registry>(nullptr);
        nav = std::make_unique<Navigator>(registry.get());
        nav->setRoutes(std::move(routes));
        nav->setOverlays(AppRoutes::overlays());
        if (!route.isEmpty())
            nav->clearAndOpen(route);
        return *nav;
    }

    // Takes the stage down: the navigator and its controllers before the server they may still
    // be asking, the database last. Controllers the test made itself go before this.
    void tearDown() {
        nav.reset();
        registry.reset();
        server.reset();
        db.reset();
        cache.reset();
    }

    // Closes the snack bar and waits until nothing shows, slides out or waits to be shown, so
    // that a test sees only its own; false when it does not settle.
    [[nodiscard]] static bool quietSnackbar() {
        Snackbar::instance()->close();
        return QTest::qWaitFor([] { return Snackbar::instance()->isIdle(); });
    }
};
