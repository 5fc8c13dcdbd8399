/*
 * Declares one route registration function per resource family and an inline function that calls
 * them all against the same server and App. Every call adds handlers to one httplib::Server, so
 * the order of calls in registerAllRoutes is the order in which their routes are registered.
 */
#pragma once

#include "core/app.h"

#include <httplib.h>

// One registration per resource family, each in the family's own folder.
namespace svc {

void registerAuthRoutes(httplib::Server &svr, App &app);
void registerPerpustakaanRoutes(httplib::Server &svr, App &app);
void registerHakAksesRoutes(httplib::Server &svr, App &app);
void registerCatalogueRoutes(httplib::Server &svr, App &app);
void registerBukuRoutes(httplib::Server &svr, App &app);
void registerTransaksiRoutes(httplib::Server &svr, App &app);
void registerKoleksiRoutes(httplib::Server &svr, App &app);
void registerReadingRoutes(httplib::Server &svr, App &app);
void registerWishlistRoutes(httplib::Server &svr, App &app);
void registerVoucherRoutes(httplib::Server &svr, App &app);
void registerFaqRoutes(httplib::Server &svr, App &app);
void registerAssetRoutes(httplib::Server &svr, App &app);

// httplib tries handlers in registration order, so where two families' patterns overlap for the
// same method, the family registered earlier takes the request.
inline void registerAllRoutes(httplib::Server &svr, App &app) {
    registerAuthRoutes(svr, app);
    registerPerpustakaanRoutes(svr, app);
    registerHakAksesRoutes(svr, app);
    registerCatalogueRoutes(svr, app);
    registerBukuRoutes(svr, app);
    registerTransaksiRoutes(svr, app);
    registerKoleksiRoutes(svr, app);
    registerReadingRoutes(svr, app);
    registerWishlistRoutes(svr, app);
    registerVoucherRoutes(svr, app);
    registerFaqRoutes(svr, app);
    registerAssetRoutes(svr, app);
}

} // namespace svc
