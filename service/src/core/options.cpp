/*
 * Reads the command line into Options, starting from the defaults and a data folder taken from the
 * environment. Each argument is compared with the known flags in order. A value can come either
 * after "=" or from the next argument. Numeric values must be whole decimal numbers within each
 * option's range. parseOptions returns nullopt to let the program continue, 0 after printing help,
 * and 2 after printing an error.
 */
#include "core/options.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

namespace svc {

std::filesystem::path defaultDataDir() {
    // The first non-empty variable wins, checked in the order XDG_DATA_HOME, LOCALAPPDATA, then
    // HOME. The current directory is used only when all three are missing or empty.
    if (const char *x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "toravi-service";
    if (const char *l = std::getenv("LOCALAPPDATA"); l && *l)
        return std::filesystem::path(l) / "toravi-service";
    if (const char *h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "toravi-service";
    return std::filesystem::current_path() / "toravi-service-data";
}

static void usage(std::ostream &out) {
    out << "Usage: toravi-service [options]\n"
           "Reference library service for VELANTO TORAVI, with a generated demo world.\n\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --port N             port (default 8787; 0 picks a free one)\n"
           "  --data-dir DIR       database and generated files (default: the user's data "
           "folder,\n"
           "                       $XDG_DATA_HOME/toravi-service)\n"
           "  --access-ttl SECS    lifetime of access tokens (default 900)\n"
           "  --refresh-ttl SECS   lifetime of refresh tokens (default 2592000)\n"
           "  --threads N          worker threads (default 16)\n"
           "  --hash-threads N     threads that hash passwords (default 2)\n"
           "  --hash-queue N       password hashes that may wait for a thread; beyond them a\n"
           "                       sign-in is answered 503 (default 8)\n"
           "  --throttle-account N failed sign-ins (wrong current passwords included), voucher\n"
           "                       codes or registrations, or reset requests, per account\n"
           "                       within the window before further attempts get 429\n"
           "                       (default 5)\n"
           "  --throttle-address N the same per client address (default 20)\n"
           "  --throttle-window SECS\n"
           "                       the window of those counts (default 300)\n"
           "  --no-seed            do not create the demo world in an empty data folder\n"
           "  --help               this text\n\n"
           "Prints \"listening on HOST:PORT\" once it accepts connections.\n";
}

// Both bounds are inclusive. On failure, out is left unchanged, so the field keeps its default.
static bool toInt(const std::string &s, std::int64_t min, std::int64_t max, std::int64_t &out) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max)
        return false;
    out = v;
    return true;
}

std::optional<int> parseOptions(int argc, char **argv, Options &opts) {
    // The default is set before the loop, so a later --data-dir replaces it.
    opts.dataDir = defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Only arguments that start with "--" are split, and only at the first "=". For example,
        // "--host=a=b" gives the option "--host" with the value "a=b", while "-h=x" is not split
        // and is reported as unknown.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // A value given after "=" takes priority. Otherwise the next argument is used even if it
        // starts with "--", and i moves past it so the loop does not read it again as an option.
        auto next = [&]() -> std::optional<std::string> {
            if (hasValue)
                return value;
            if (i + 1 < argc)
                return std::string(argv[++i]);
            std::cerr << "toravi-service: " << arg << " needs a value\n";
            return std::nullopt;
        };
        auto number = [&](std::int64_t min, std::int64_t max, std::int64_t &out) {
            auto v = next();
            if (!v)
                return false;
            if (!toInt(*v, min, max, out)) {
                std::cerr << "toravi-service: bad value for " << arg << ": " << *v << "\n";
                return false;
            }
            return true;
        };
        std::int64_t n = 0;
        // Arguments are handled left to right, so an error before --help returns 2 and help is
        // never printed.
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--host") {
            auto v = next();
            if (!v)
                return 2;
            opts.host = *v;
        } else if (arg == "--port") {
            if (!number(0, 65535, n))
                return 2;
            opts.port = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            auto v = next();
            if (!v || v->empty())
                return 2;
            opts.dataDir = *v;
        } else if (arg == "--access-ttl") {
            // Bound directly into the 64-bit field, with a maximum of one year in seconds.
            if (!number(1, 365LL * 24 * 3600, opts.accessTtl))
                return 2;
        } else if (arg == "--refresh-ttl") {
            if (!number(1, 10LL * 365 * 24 * 3600, opts.refreshTtl))
                return 2;
        } else if (arg == "--threads") {
            if (!number(1, 64, n))
                return 2;
            opts.threads = static_cast<int>(n);
        } else if (arg == "--hash-threads") {
            if (!number(1, 16, n))
                return 2;
            opts.hashThreads = static_cast<int>(n);
        } else if (arg == "--hash-queue") {
            // Zero is allowed here, unlike the thread counts, which must be at least 1.
            if (!number(0, 1024, n))
                return 2;
            opts.hashQueue = static_cast<int>(n);
        } else if (arg == "--throttle-account") {
            if (!number(1, 1000000, n))
                return 2;
            opts.throttle.perAccount = static_cast<int>(n);
        } else if (arg == "--throttle-address") {
            if (!number(1, 1000000, n))
                return 2;
            opts.throttle.perAddress = static_cast<int>(n);
        } else if (arg == "--throttle-window") {
            if (!number(1, 24LL * 3600, n))
                return 2;
            opts.throttle.window = std::chrono::seconds(n);
        } else if (arg == "--no-seed") {
            opts.seed = false;
        } else {
            std::cerr << "toravi-service: unknown option " << arg << "\n";
            usage(std::cerr);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace svc
