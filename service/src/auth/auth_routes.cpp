#include "core/http.h"
#include "core/records.h"
#include "core/session.h"
#include "routes.h"

#include <algorithm>
#include <cctype>

namespace svc {

namespace {

constexpr const char *kWrongLogin = "Username atau password salah";

bool validUsername(const std::string &u) {
    if (u.size() < 3 || u.size() > 50)
        return false;
    for (char c : u) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// User names and e-mail addresses are matched without regard to case, so they are counted that
// way too.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Runs `step` as one attempt of `attempt`: a refusal (4xx) counts as a failure; anything else
// that goes wrong (the hasher is busy) is taken back.
template <typename Step> auto countingRefusals(Throttle::Attempt &attempt, Step step) {
    try {
        return step();
    } catch (const ApiError &e) {
        if (e.status() >= 400 && e.status() < 500)
            attempt.failed();
        throw;
    }
}

bool validEmail(const std::string &e) {
    const auto at = e.find('@');
    return at != std::string::npos && at > 0 && e.find('.', at) != std::string::npos &&
           e.find(' ') == std::string::npos && e.back() != '.';
}

json login(Ctx &ctx) {
    const json body = ctx.body();
    const std::string username = requireText(body, "username", 100);
    const std::string password = requireText(body, "password", 200);
    const std::string libId = requireText(body, "idPerpustakaan", 100);

    Throttle::Attempt attempt =
        ctx.app.signInThrottle->admit(lowered(username), ctx.req.remote_addr);

    bool known = false;
    std::string userId;
    std::string stored;
    bool userActive = false;
    {
        auto u = ctx.db.query(
            "SELECT id, password_hash, is_aktif FROM users WHERE username = ? COLLATE NOCASE",
            username);
        if (u.step()) {
            known = true;
            userId = u.text(0);
            stored = u.text(1);
            userActive = u.boolean(2);
        }
    }

    // An unknown name costs the same hashing as a wrong password, so the time of the answer does
    // not tell which names have an account.
    ctx.lock.unlock();
    bool ok = false;
    if (known)
        ok = ctx.app.hasher->verify(stored, password);
    else
        ctx.app.hasher->verifyNobody(password);
    ctx.lock.lock();
    if (!ok) {
        attempt.failed();
        throw ApiError(401, kWrongLogin);
    }
    attempt.succeeded();

    const auto active = ctx.db.scalarInt("SELECT is_aktif FROM perpustakaan WHERE id = ?", libId);
    if (!active)
        throw ApiError(404, "Perpustakaan tidak ditemukan");
    const auto right = ctx.db.scalarInt(
        "SELECT hak_akses FROM hak_akses WHERE user_id = ? AND perpustakaan_id = ?", userId, libId);
    if (!right || *right == 0)
        throw ApiError(403, "Akun Anda tidak terdaftar di perpustakaan ini");
    if (*active == 0)
        throw ApiError(403, msg::kLibraryInactive);
    if (!userActive)
        throw ApiError(403, "Akun Anda tidak aktif, silakan hubungi pustakawan");

    Transaction tx(ctx.db);
    const TokenPair pair = openSession(ctx.app, userId, libId);
    ctx.db.run("UPDATE users SET last_perpustakaan_id = ? WHERE id = ?", libId, userId);
    tx.commit();
    return {{"user", rec::user(ctx.db, userId, libId, {rec::Balance::None, true})},
            {"token", {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}}}};
}

json createMember(Ctx &ctx, const std::string &username, const std::string &email,
                  const std::string &password, const std::string &nama,
                  const std::string &jenisKelamin, const std::string &kode,
                  const std::optional<std::string> &noTelepon);

json registerMember(Ctx &ctx) {
    const json body = ctx.body();
    const std::string username = requireText(body, "username", 100);
    const std::string email = requireText(body, "email", 200);
    const std::string password = requireText(body, "password", 200);
    const std::string nama = requireText(body, "nama", 200);
    const std::string jenisKelamin = requireText(body, "jenisKelamin", 50);
    const std::string kode = requireText(body, "kodePerpustakaan", 100);
    const auto noTelepon = optionalText(body, "noTelepon", 30);

    // Refusals tell which user names, e-mail addresses and library codes exist, so they are
    // counted per name tried and per address like failed sign-ins.
    Throttle::Attempt attempt =
        ctx.app.accountThrottle->admit("register:" + lowered(username), ctx.req.remote_addr);
    json user = countingRefusals(attempt, [&] {
        return createMember(ctx, username, email, password, nama, jenisKelamin, kode, noTelepon);
    });
    attempt.succeeded();
    return {{"user", user}};
}

json createMember(Ctx &ctx, const std::string &username, const std::string &email,
                  const std::string &password, const std::string &nama,
                  const std::string &jenisKelamin, const std::string &kode,
                  const std::optional<std::string> &noTelepon) {
    if (!validUsername(username))
        throw ApiError(400, "Username harus 3 sampai 50 karakter berupa huruf, angka, titik, "
                            "garis bawah atau tanda hubung");
    if (!validEmail(email))
        throw ApiError(400, "Format email tidak valid");
    if (!isHexDigest(password))
        throw ApiError(400, "Password tidak valid");
    if (nama.empty())
        throw ApiError(400, "Nama wajib diisi");

    auto lib = ctx.db.query("SELECT id, is_aktif FROM perpustakaan WHERE kode = ?", kode);
    if (!lib.step())
        throw ApiError(404, "Kode perpustakaan tidak ditemukan");
    const std::string libId = lib.text(0);
    if (!lib.boolean(1))
        throw ApiError(403, msg::kLibraryInactive);
    if (ctx.db.scalarInt("SELECT 1 FROM users WHERE username = ? COLLATE NOCASE", username))
        throw ApiError(409, "Username sudah digunakan");
    if (ctx.db.scalarInt("SELECT 1 FROM users WHERE lower(email) = lower(?)", email))
        throw ApiError(409, "Email sudah terdaftar");

    ctx.lock.unlock();
    const std::string hash = ctx.app.hasher->hash(password);
    ctx.lock.lock();

    const auto now = nowMs();
    const std::string userId = newId();
    Transaction tx(ctx.db);
    // Checked again under the lock: another registration may have taken the name meanwhile.
    if (ctx.db.scalarInt("SELECT 1 FROM users WHERE username = ? COLLATE NOCASE", username))
        throw ApiError(409, "Username sudah digunakan");
    ctx.db.run("INSERT INTO users(id, created_at, updated_at, username, password_hash, "
               "password_updated_at, email, nama, jenis_kelamin, no_telepon, role, token, "
               "is_aktif, profil_id, last_perpustakaan_id) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,'Anggota',0,1,?,?)",
               userId, now, now, username, hash, now, email, nama, jenisKelamin, noTelepon, newId(),
               libId);
    ctx.db.run("INSERT INTO hak_akses(id, user_id, perpustakaan_id, hak_akses, urutan, "
               "created_at) VALUES(?,?,?,1,0,?)",
               newId(), userId, libId, now);
    tx.commit();

    json user;
    user["id"] = userId;
    user["createdAt"] = isoUtc(now);
    user["updatedAt"] = isoUtc(now);
    user["username"] = username;
    user["email"] = email;
    user["nama"] = nama;
    user["jenisKelamin"] = jenisKelamin;
    user["noTelepon"] = noTelepon ? json(*noTelepon) : json(nullptr);
    user["isAktif"] = true;
    user["roleId"] = "role-anggota";
    user["perpustakaanId"] = libId;
    user["poin"] = 0;
    return user;
}

json forgotPassword(Ctx &ctx) {
    const json body = ctx.body();
    const std::string email = requireText(body, "email", 200);
    if (!validEmail(email))
        throw ApiError(400, "Format email tidak valid");
    // Every request counts, per e-mail address and per client address: each one replaces the
    // reference the previous one made, so a flood would keep a member from ever resetting.
    ctx.app.accountThrottle->admit("forgot:" + lowered(email), ctx.req.remote_addr).failed();
    // The same answer for known and unknown addresses, so the form cannot be used to find out
    // who has an account. The reference is kept only as a hash, valid for one hour.
    ctx.db.run("UPDATE users SET forgot_hash = ?, forgot_expires = ? WHERE lower(email) = lower(?)",
               tokenHash(newOpaqueToken()), nowMs() + 3600 * 1000, email);
    return {{"user", nullptr}};
}

json changePassword(Ctx &ctx) {
    const Member m = ctx.member();
    const json body = ctx.body();
    const std::string current = requireText(body, "currentPassword", 200);
    const std::string next = requireText(body, "newPassword", 200);
    if (!isHexDigest(next))
        throw ApiError(400, "Password baru tidak valid");
    std::string stored;
    std::string username;
    {
        auto u = ctx.db.query("SELECT password_hash, username FROM users WHERE id = ?", m.userId);
        if (u.step()) {
            stored = u.text(0);
            username = u.text(1);
        }
    }
    // A wrong current password is a guessed password: it counts with the account's failed
    // sign-ins, so a borrowed access token is no way around their limit.
    Throttle::Attempt attempt =
        ctx.app.signInThrottle->admit(lowered(username), ctx.req.remote_addr);

    ctx.lock.unlock();
    const bool ok = ctx.app.hasher->verify(stored, current);
    std::string hash;
    if (ok && current != next)
        hash = ctx.app.hasher->hash(next);
    ctx.lock.lock();
    if (!ok) {
        attempt.failed();
        throw ApiError(400, "Password lama salah");
    }
    attempt.succeeded();
    if (current == next)
        throw ApiError(400, "Password baru harus berbeda dengan password lama");

    // Every token issued before this moment is refused from now on, the one that made this
    // request included. This device goes on with a session opened now: it gets the fresh access
    // token, and the refresh token the device already holds moves over to it (the answer carries
    // no new refresh token), so the device is not signed out at its next refresh.
    const auto now = nowMs();
    const std::string access = newOpaqueToken();
    Transaction tx(ctx.db);
    ctx.db.run("UPDATE users SET password_hash = ?, password_updated_at = ?, updated_at = ? "
               "WHERE id = ?",
               hash, now, now, m.userId);
    auto old =
        ctx.db.query("SELECT refresh_hash, refresh_expires FROM sesi WHERE id = ?", m.sessionId);
    if (!old.step())
        throw ApiError(401, msg::kLoginOver);
    const std::string refreshHash = old.text(0);
    const auto refreshExpires = old.integer(1);
    ctx.db.run("UPDATE sesi SET refresh_hash = ? WHERE id = ?", tokenHash(newOpaqueToken()),
               m.sessionId);
    ctx.db.run("INSERT INTO sesi(id, user_id, perpustakaan_id, access_hash, access_expires, "
               "refresh_hash, refresh_expires, issued_at, created_at) VALUES(?,?,?,?,?,?,?,?,?)",
               newId(), m.userId, m.perpustakaanId, tokenHash(access),
               now + ctx.app.opts.accessTtl * 1000, refreshHash, refreshExpires, now, now);
    tx.commit();

    json j = rec::user(ctx.db, m.userId, m.perpustakaanId,
                       {rec::Balance::None, true, rec::Year::Integer});
    j["token"] = {{"accessToken", access}};
    return j;
}

json validate(Ctx &ctx) {
    const Member m = ctx.member();
    const std::string released = "2026-01-15T00:00:00.000Z";
    json version = {{"updatedAt", released}, {"versionCode", 127}, {"versionName", "1.2.7"}};
    return {{"user", rec::user(ctx.db, m.userId, m.perpustakaanId)},
            {"version", {{"android", version}, {"iOS", version}}}};
}

json profile(Ctx &ctx) {
    const Member m = ctx.member();
    return rec::user(ctx.db, m.userId, m.perpustakaanId);
}

json logout(Ctx &ctx) {
    // Signing out must work with an expired access token too, so the session is found directly.
    const std::string h = ctx.req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (h.size() > prefix.size() && h.compare(0, prefix.size(), prefix) == 0)
        ctx.db.run("DELETE FROM sesi WHERE access_hash = ?", tokenHash(h.substr(prefix.size())));
    return json::object();
}

json refresh(Ctx &ctx) {
    const json body = ctx.body();
    const auto token = optionalText(body, "refreshToken", 200);
    if (!token || token->empty())
        throw ApiError(401, msg::kLoginOver);
    auto s = ctx.db.query("SELECT id, user_id, perpustakaan_id, refresh_expires, issued_at "
                          "FROM sesi WHERE refresh_hash = ?",
                          tokenHash(*token));
    if (!s.step())
        throw ApiError(401, msg::kLoginOver);
    const std::string sessionId = s.text(0);
    const std::string userId = s.text(1);
    const std::string libId = s.text(2);
    const auto expires = s.integer(3);
    const auto issued = s.integer(4);
    if (nowMs() >= expires) {
        ctx.db.run("DELETE FROM sesi WHERE id = ?", sessionId);
        throw ApiError(401, msg::kLoginOver);
    }
    checkMemberUsable(ctx.app, userId, libId, issued);

    // Rotation: the old refresh token is spent; the session keeps its issue time so that a
    // later password change still ends it.
    const TokenPair pair{newOpaqueToken(), newOpaqueToken()};
    const auto now = nowMs();
    ctx.db.run("UPDATE sesi SET access_hash = ?, access_expires = ?, refresh_hash = ?, "
               "refresh_expires = ? WHERE id = ?",
               tokenHash(pair.accessToken), now + ctx.app.opts.accessTtl * 1000,
               tokenHash(pair.refreshToken), now + ctx.app.opts.refreshTtl * 1000, sessionId);
    return {{"token", {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}}}};
}

} // namespace

void registerAuthRoutes(httplib::Server &svr, App &app) {
    route(svr, app, Method::Post, "/auth/login", login);
    route(svr, app, Method::Post, "/auth/register", registerMember, 201);
    route(svr, app, Method::Post, "/auth/forgot-password", forgotPassword);
    route(svr, app, Method::Patch, "/auth/change-password", changePassword);
    route(svr, app, Method::Post, "/auth/validate", validate);
    route(svr, app, Method::Get, "/auth/profile", profile);
    route(svr, app, Method::Post, "/auth/logout", logout);
    route(svr, app, Method::Post, "/auth/refresh", refresh);
}

} // namespace svc
