/*
 * Returns every row of the faq table in the order of its urutan column as one JSON list, with both
 * timestamps turned into ISO UTC text.
 */
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

namespace svc {

namespace {

json faq(Ctx &ctx) {
    // Called only for its effect on the request; the member it returns is not used.
    ctx.member();
    json list = json::array();
    auto s = ctx.db.query(
        "SELECT id, created_at, updated_at, pertanyaan, jawaban FROM faq ORDER BY urutan");
    while (s.step()) {
        list.push_back({{"id", s.text(0)},
                        {"createdAt", isoUtc(s.integer(1))},
                        {"updatedAt", isoUtc(s.integer(2))},
                        {"pertanyaan", s.text(3)},
                        {"jawaban", s.text(4)}});
    }
    // Rows come back as stored: an empty table gives an empty listFAQ array, not an error.
    return {{"listFAQ", list}};
}

} // namespace

void registerFaqRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Get, "/faq", faq);
}

} // namespace svc
