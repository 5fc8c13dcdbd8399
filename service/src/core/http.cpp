/*
 * Connects JSON handlers to the HTTP server. Each registered route builds a Ctx, which takes the
 * database lock for as long as it exists, then runs the handler and wraps its value as {"result":
 * ...}. The route turns ApiError, JSON errors and other exceptions into status codes with
 * {"message": ...}. Ctx gives lazy authentication, body parsing, path captures and query values.
 * pageParam and limitParam check the shared paging parameters.
 */
#include "core/http.h"

#include <charconv>
#include <iostream>

namespace svc {

const Member &Ctx::member() {
    // Authentication happens at most once per request. If it throws, nothing is cached, and a
    // later call tries again.
    if (!m_member)
        m_member = authenticate(app, req);
    return *m_member;
}

json Ctx::body() {
    return parseObjectBody(req.body);
}

std::string Ctx::param(size_t n) const {
    // Index 0 holds the whole matched path, so captures start at 1. An index past the end gives an
    // empty string.
    if (n >= req.matches.size())
        return {};
    return req.matches[n].str();
}

std::optional<std::string> Ctx::query(const char *key) const {
    if (!req.has_param(key))
        return std::nullopt;
    return req.get_param_value(key);
}

void sendJson(httplib::Response &res, int status, const json &body) {
    res.status = status;
    // The replace handler substitutes invalid UTF-8 in strings instead of throwing. The output is
    // compact and not escaped to ASCII.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void sendError(httplib::Response &res, int status, const std::string &message) {
    sendJson(res, status, json{{"message", message}});
}

void sendError(httplib::Response &res, const ApiError &error) {
    if (error.retryAfter() > 0)
        res.set_header("Retry-After", std::to_string(error.retryAfter()));
    sendError(res, error.status(), error.what());
}

void route(httplib::Server &svr, App &app, Method method, const char *pattern, Handler handler,
           int okStatus) {
    // The app is captured by reference, so it must outlive the server.
    auto wrapped = [&app, handler = std::move(handler), okStatus](const httplib::Request &req,
                                                                  httplib::Response &res) {
        try {
            // Ctx lives only inside the try block. When an exception leaves the block, the
            // database lock is released before the error response is written.
            Ctx ctx(app, req, res);
            json result = handler(ctx);
            sendJson(res, okStatus, json{{"result", std::move(result)}});
        } catch (const ApiError &e) {
            sendError(res, e);
        } catch (const json::exception &e) {
            // Request bodies are checked before use, so this is most likely a wrong type deep
            // inside one; logged in case it is a fault of the service itself.
            std::cerr << "json: " << req.method << ' ' << req.path << ": " << e.what() << std::endl;
            sendError(res, 400, "Data permintaan tidak valid");
        } catch (const std::exception &e) {
            std::cerr << "error: " << req.method << ' ' << req.path << ": " << e.what()
                      << std::endl;
            sendError(res, 500, "Terjadi kesalahan pada server");
        }
    };
    switch (method) {
    case Method::Get:
        svr.Get(pattern, wrapped);
        break;
    case Method::Post:
        svr.Post(pattern, wrapped);
        break;
    case Method::Patch:
        svr.Patch(pattern, wrapped);
        break;
    case Method::Delete:
        svr.Delete(pattern, wrapped);
        break;
    }
}

// The whole string must be decimal digits. from_chars rejects a sign, spaces and overflow, and any
// value below 1, such as "0", is refused.
static std::optional<std::int64_t> positiveInt(const std::string &s) {
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 1)
        return std::nullopt;
    return v;
}

std::int64_t pageParam(const Ctx &ctx) {
    auto p = ctx.query("page");
    if (!p)
        return 1;
    auto v = positiveInt(*p);
    // Values above one million are also refused with 400.
    if (!v || *v > 1000000)
        throw ApiError(400, "Parameter page harus berupa bilangan bulat positif");
    return *v;
}

std::int64_t limitParam(const Ctx &ctx, std::int64_t fallback) {
    auto p = ctx.query("limit");
    // When the parameter is absent, the caller's fallback is returned without the 1..100 check.
    if (!p)
        return fallback;
    auto v = positiveInt(*p);
    if (!v || *v > 100)
        throw ApiError(400, "Parameter limit harus antara 1 dan 100");
    return *v;
}

} // namespace svc
