/*
 * Serves GET /buku/{id}: it calls ctx.member() first, then answers with rec::book for the path id,
 * or 404 when that comes back null.
 */
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

namespace svc {

namespace {

json oneBook(Ctx &ctx) {
    ctx.member();
    json b = rec::book(ctx.db, ctx.param(1));
    if (b.is_null())
        throw ApiError(404, "Buku tidak ditemukan");
    return b;
}

} // namespace

void registerBukuRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/buku/([^/]+)", oneBook);
}

} // namespace svc
