#include "core/http.h"
#include "core/options.h"
#include "core/schema.h"
#include "core/seed.h"
#include "routes.h"

#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

using namespace svc;

namespace {

#ifdef _WIN32
httplib::Server *s_server = nullptr;
#endif

constexpr size_t kMaxBody = 64 * 1024;
// Pending connections the kernel holds for the service (it caps this at net.core.somaxconn).
constexpr int kListenQueue = 1024;

// Voucher codes are worth tokens; they stay out of the log like tokens and passwords do.
std::string loggedPath(const std::string &path) {
    static const std::string voucher = "/voucher/redeem/";
    if (path.rfind(voucher, 0) == 0)
        return voucher + "***";
    return path;
}

std::string statusMessage(int status) {
    switch (status) {
    case 404:
        return "Alamat tidak ditemukan";
    case 405:
        return "Metode tidak diizinkan";
    case 413:
        return "Data permintaan terlalu besar";
    case 400:
        return "Permintaan tidak valid";
    default:
        return status >= 500 ? "Terjadi kesalahan pada server" : "Permintaan ditolak";
    }
}

} // namespace

int main(int argc, char **argv) {
    App app;
    if (auto rc = parseOptions(argc, argv, app.opts))
        return *rc;
    if (sodium_init() < 0) {
        std::cerr << "toravi-service: libsodium could not start\n";
        return 1;
    }

#ifndef _WIN32
    // Signals are taken by one thread that stops the server; block them everywhere else first.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
#endif

    try {
        // The folder holds password and token hashes: only its owner may look inside.
        if (std::filesystem::create_directories(app.opts.dataDir))
            std::filesystem::permissions(app.opts.dataDir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        app.assetDir = app.opts.dataDir / "assets";
        std::filesystem::create_directories(app.assetDir);
        app.db = std::make_unique<Db>((app.opts.dataDir / "toravi.db").string());
        app.hasher = std::make_unique<Hasher>(app.opts.hashThreads, app.opts.hashQueue);
        app.signInThrottle = std::make_unique<Throttle>(app.opts.throttle);
        app.voucherThrottle = std::make_unique<Throttle>(app.opts.throttle);
        app.accountThrottle = std::make_unique<Throttle>(app.opts.throttle);
        createSchema(*app.db);
        if (app.opts.seed && !isSeeded(*app.db)) {
            const auto t0 = std::chrono::steady_clock::now();
            seedDemoWorld(*app.db);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - t0)
                                .count();
            std::cerr << "seeded the demo world in " << ms << " ms" << std::endl;
        }
    } catch (const std::exception &e) {
        std::cerr << "toravi-service: cannot prepare " << app.opts.dataDir << ": " << e.what()
                  << std::endl;
        return 1;
    }

    httplib::Server svr;
    const int threads = app.opts.threads;
    svr.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    svr.set_payload_max_length(kMaxBody);
    svr.set_read_timeout(30, 0);
    svr.set_write_timeout(30, 0);
    // An idle kept-alive connection holds a worker; let it go soon so a few clients that keep
    // connections open cannot starve the others.
    svr.set_keep_alive_max_count(100);
    svr.set_keep_alive_timeout(2);
    // A response goes out as headers then body; with Nagle's algorithm on, the body waits for the
    // client's delayed acknowledgement of the headers, some 40 ms on every kept-alive request.
    svr.set_tcp_nodelay(true);
    // The library listens with a queue of 5 pending connections: a class opening the app at once
    // overflows it, the kernel drops the extra connections and their clients wait 1, 3, 7 s to
    // retry. Keeping the listening socket lets it be given a longer queue once bound.
    // Binding tries one socket per address in turn; the last one offered is the one that bound.
    socket_t listening = INVALID_SOCKET;
    svr.set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    svr.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendError(res, res.status, statusMessage(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    svr.set_exception_handler([](const httplib::Request &, httplib::Response &res,
                                 std::exception_ptr) { sendError(res, 500, statusMessage(500)); });
    svr.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        const std::tm tm = utcTime(std::time(nullptr));
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
        // Requests end on several threads at once: each line is written whole, in one piece.
        const std::string line = std::string(stamp) + ' ' + req.method + ' ' +
                                 loggedPath(req.path) + ' ' + std::to_string(res.status) + '\n';
        static std::mutex logMutex;
        std::lock_guard<std::mutex> guard(logMutex);
        std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
        std::cerr.flush();
    });
    registerAllRoutes(svr, app);

    int port = app.opts.port;
    if (port == 0) {
        port = svr.bind_to_any_port(app.opts.host);
        if (port <= 0) {
            std::cerr << "toravi-service: cannot listen on " << app.opts.host << std::endl;
            return 1;
        }
    } else if (!svr.bind_to_port(app.opts.host, port)) {
        std::cerr << "toravi-service: cannot listen on " << app.opts.host << ":" << port
                  << std::endl;
        return 1;
    }

    if (listening != INVALID_SOCKET)
        ::listen(listening, kListenQueue);

#ifndef _WIN32
    std::thread stopper([&svr, signals] {
        int sig = 0;
        sigwait(&signals, &sig);
        svr.stop();
    });
    stopper.detach();
#else
    s_server = &svr;
    std::signal(SIGINT, [](int) { s_server->stop(); });
    std::signal(SIGTERM, [](int) { s_server->stop(); });
#endif

    std::cout << "listening on " << app.opts.host << ":" << port << std::endl;
    const bool ok = svr.listen_after_bind();
    std::cerr << "toravi-service: stopped" << std::endl;
    return ok ? 0 : 1;
}
