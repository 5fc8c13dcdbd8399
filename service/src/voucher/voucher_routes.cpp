/*
 * Redeems voucher codes for tokens and lists the places that hand them out. Before anything else,
 * redeem asks the app's voucher throttle to admit this member and remote address. Each refusal is
 * reported to the attempt as a failure through refuse, and success is reported only after the
 * transaction commits.
 */
#include "core/http.h"
#include "core/records.h"
#include "routes.h"

#include <algorithm>
#include <cctype>

namespace svc {

namespace {

json redeem(Ctx &ctx) {
    const Member m = ctx.member();
    // Codes are worth tokens: guessing them is slowed down like guessing passwords.
    Throttle::Attempt attempt = ctx.app.voucherThrottle->admit(m.userId, ctx.req.remote_addr);
    // Marks the attempt failed and returns the ApiError for the caller to throw, so every refusal
    // path counts against the throttle.
    auto refuse = [&attempt](int status, const char *message) {
        attempt.failed();
        return ApiError(status, message);
    };
    constexpr const char *kUnknown = "Kode voucher tidak ditemukan";

    std::string code = ctx.param(1);
    // Codes are printed in capitals; members type them however they like.
    code.erase(0, code.find_first_not_of(" \t"));
    code.erase(code.find_last_not_of(" \t") + 1);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Blank or over-long input is charged as a failed attempt too.
    if (code.empty() || code.size() > 64)
        throw refuse(404, kUnknown);

    Transaction tx(ctx.db);
    std::int64_t amount = 0;
    {
        auto v = ctx.db.query("SELECT jumlah, redeemed_by FROM voucher WHERE kode = ?", code);
        if (!v.step())
            throw refuse(404, kUnknown);
        if (!v.isNull(1))
            throw refuse(400, "Kode voucher sudah digunakan");
        // jumlah is the number of tokens credited below.
        amount = v.integer(0);
    }
    const auto now = nowMs();
    ctx.db.run("UPDATE voucher SET redeemed_by = ?, redeemed_at = ? WHERE kode = ?", m.userId, now,
               code);
    ctx.db.run("UPDATE users SET token = token + ?, updated_at = ? WHERE id = ?", amount, now,
               m.userId);
    tx.commit();
    // Reported only after commit, so a throw from the updates or the commit never counts as a
    // success.
    attempt.succeeded();
    return rec::user(ctx.db, m.userId, m.perpustakaanId, {rec::Balance::Integer, false});
}

json voucherPlaces(Ctx &ctx) {
    ctx.member();
    json list = json::array();
    auto s = ctx.db.query("SELECT id, created_at, updated_at, judul, link, icon_asset_id "
                          "FROM tempat_voucher ORDER BY urutan");
    while (s.step()) {
        list.push_back({{"id", s.text(0)},
                        {"createdAt", isoUtc(s.integer(1))},
                        {"updatedAt", isoUtc(s.integer(2))},
                        {"judul", s.text(3)},
                        {"link", s.text(4)},
                        {"icon", rec::assetRef(ctx.db, s.optText(5), false)}});
    }
    return {{"listGetVoucher", list}};
}

} // namespace

void registerVoucherRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Post, "/voucher/redeem/(.*)", redeem);
    route(svr, app, Method::Get, "/list-get-voucher", voucherPlaces);
}

} // namespace svc
