#pragma once

#include "core/app.h"
#include "core/session.h"
#include "core/util.h"

#include <httplib.h>

#include <functional>
#include <mutex>
#include <optional>

namespace svc {

// One request as a handler sees it. The database lock is held for the whole handler unless
// the handler lets it go (password hashing runs without it).
class Ctx {
public:
    Ctx(App &app, const httplib::Request &req, httplib::Response &res)
        : app(app)
        , req(req)
        , res(res)
        , db(*app.db)
        , lock(app.dbMutex) {}

    App &app;
    const httplib::Request &req;
    httplib::Response &res;
    Db &db;
    std::unique_lock<std::mutex> lock;

    // The signed-in member; answers 401/403 otherwise.
    const Member &member();
    // The request body as a JSON object; 400 when it is not one.
    json body();
    // The n-th captured path segment (1-based), already decoded.
    [[nodiscard]] std::string param(size_t n) const;
    // A query parameter, when present.
    [[nodiscard]] std::optional<std::string> query(const char *key) const;

private:
    std::optional<Member> m_member;
};

using Handler = std::function<json(Ctx &)>;

enum class Method { Get, Post, Patch, Delete };

// Registers a JSON endpoint: the handler's value goes out as {"result": ...}; an ApiError as its
// status with {"message": ...}; anything unexpected as 500, never a crash.
void route(httplib::Server &svr, App &app, Method method, const char *pattern, Handler handler,
           int okStatus = 200);

void sendError(httplib::Response &res, int status, const std::string &message);
void sendError(httplib::Response &res, const ApiError &error);
void sendJson(httplib::Response &res, int status, const json &body);

// Reads "page" (1 when absent); 400 for anything but a positive integer.
[[nodiscard]] std::int64_t pageParam(const Ctx &ctx);
[[nodiscard]] std::int64_t limitParam(const Ctx &ctx, std::int64_t fallback);

} // namespace svc
