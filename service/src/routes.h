#pragma once

#include "app.h"

#include <httplib.h>

namespace svc {

void registerAuthRoutes(httplib::Server &svr, App &app);
void registerLibraryRoutes(httplib::Server &svr, App &app);
void registerCatalogueRoutes(httplib::Server &svr, App &app);
void registerCollectionRoutes(httplib::Server &svr, App &app);
void registerReadingRoutes(httplib::Server &svr, App &app);
void registerWishlistVoucherRoutes(httplib::Server &svr, App &app);
void registerAssetRoutes(httplib::Server &svr, App &app);

inline void registerAllRoutes(httplib::Server &svr, App &app) {
    registerAuthRoutes(svr, app);
    registerLibraryRoutes(svr, app);
    registerCatalogueRoutes(svr, app);
    registerCollectionRoutes(svr, app);
    registerReadingRoutes(svr, app);
    registerWishlistVoucherRoutes(svr, app);
    registerAssetRoutes(svr, app);
}

} // namespace svc
