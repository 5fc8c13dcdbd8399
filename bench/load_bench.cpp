// The reference service under many members at once on loopback: each client keeps one connection
// open (as the application's network layer does) and reads what a signed-in member reads while
// browsing: a catalogue page, a book's detail, a cover, in turns. Against the same mix from a
// single client, which shows what one request costs when nothing waits. Bounded in count and in
// time: a request still running at the time cap is cut off and counted apart.
#include "bench_util.h"

#include <httplib.h>

#include <QThread>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// kKinds is both the number of kinds and the size of kKindNames. Requests rotate through the kinds
// in this order.
enum Kind { Catalogue, Detail, Cover, kKinds };
constexpr const char *kKindNames[kKinds] = {"catalogue page", "book detail", "cover asset"};

// Filled by buildMix from the demo catalogue: the ids that request paths pick from, and the
// member's token.
struct Mix {
    std::string libraryId;
    std::string token;
    int pages = 1;
    std::vector<std::string> entryIds;
    std::vector<std::string> coverIds;

    // n picks an item modulo the list size, so any n works once pages and both lists are non-zero,
    // which buildMix checks. For example, with 3 pages, n = 7 requests page 1 + 7 % 3 = 2.
    [[nodiscard]] std::string path(Kind kind, std::size_t n) const {
        switch (kind) {
        case Catalogue:
            return "/buku-perpustakaan/by-id/" + libraryId +
                   "?page=" + std::to_string(1 + n % pages);
        case Detail:
            return "/buku-perpustakaan/" + entryIds[n % entryIds.size()];
        default:
            return "/asset/public/" + coverIds[n % coverIds.size()];
        }
    }
};

struct Sample {
    Kind kind;
    double ms;
    int status; // 0: no answer
};

// `planned` is clients times requests; `samples` holds only the requests that got an answer or
// failed outright, not those cut off.
struct Outcome {
    std::vector<Sample> samples;
    int planned = 0;
    int cutOff = 0; // running at the time cap
    double wallMs = 0;

    // A missing answer (status 0) counts as an error along with any status other than 200.
    [[nodiscard]] int errors() const {
        int n = 0;
        for (const Sample &s : samples)
            n += s.status != 200;
        return n;
    }
    // A kind of -1 takes every sample; otherwise only that Kind's samples are taken.
    [[nodiscard]] std::vector<double> latencies(int kind = -1) const {
        std::vector<double> out;
        for (const Sample &s : samples)
            if (kind < 0 || s.kind == kind)
                out.push_back(s.ms);
        return out;
    }
    // Answered requests per second of wall time, or 0 when no time passed. For example, 4000
    // samples in 2000 ms gives 2000/s; cut-off requests lower the figure.
    [[nodiscard]] double perSecond() const {
        return wallMs > 0 ? double(samples.size()) * 1000.0 / wallMs : 0;
    }
};

// Builds one client per simulated member, starts every thread at once, and waits on this thread
// until all finish or the cap passes.
Outcome drive(int port, const Mix &mix, int clients, int perClient, int timeLimitS) {
    Outcome out;
    out.planned = clients * perClient;
    std::vector<std::unique_ptr<httplib::Client>> conns;
    for (int c = 0; c < clients; ++c) {
        auto cli = std::make_unique<httplib::Client>("127.0.0.1", port);
        cli->set_keep_alive(true);
        // Both timeouts equal the cap, so no single connect or read waits longer than the whole
        // run may last.
        cli->set_connection_timeout(timeLimitS, 0);
        cli->set_read_timeout(timeLimitS, 0);
        cli->set_default_headers({{"Authorization", "Bearer " + mix.token}});
        conns.push_back(std::move(cli));
    }
    // `go` releases all threads together; `stop` keeps new requests from starting after the cap.
    std::atomic<bool> go{false}, stop{false};
    std::atomic<int> finished{0}, inFlight{0};
    std::mutex merge;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(clients));
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<Sample> mine;
            mine.reserve(std::size_t(perClient));
            // Each thread spins here, so every thread exists before any request is sent.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < perClient && !stop; ++i) {
                // (c + i) % kKinds rotates the kinds, and neighbouring clients start on different
                // ones: client 0 starts with a catalogue page, client 1 with a detail, client 2
                // with a cover.
                const auto kind = Kind((c + i) % kKinds);
                // Offsets each client's sequence by a multiple of c, so clients do not all request
                // the same items in step.
                const std::string path = mix.path(kind, std::size_t(c) * 7919 + std::size_t(i));
                // Counts threads currently inside Get; the main thread reads it at the cap to
                // report cut-off requests.
                ++inFlight;
                const auto t0 = std::chrono::steady_clock::now();
                const auto res = conns[std::size_t(c)]->Get(path);
                const double took =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                --inFlight;
                if (stop && !res)
                    break; // cut off by the time cap: not the service's failure
                mine.push_back({kind, took, res ? res->status : 0});
            }
            // A member who is done leaves: an idle kept-alive connection would hold a worker
            // of the service until its keep-alive time runs out.
            conns[std::size_t(c)]->stop();
            // Each thread collects into its own vector without locking and takes the mutex only
            // once, to merge.
            std::lock_guard<std::mutex> guard(merge);
            out.samples.insert(out.samples.end(), mine.begin(), mine.end());
            ++finished;
        });
    }
    QElapsedTimer wall;
    wall.start();
    go = true;
    // Checks every 5 ms whether all clients are done or the cap has passed.
    while (finished < clients && wall.elapsed() < timeLimitS * 1000LL)
        QThread::msleep(5);
    // Only on a time-out: record how many requests are in flight, set `stop` so no new requests
    // begin, and stop every client to cut off requests in progress.
    if (finished < clients) {
        out.cutOff = inFlight;
        stop = true;
        for (auto &cli : conns)
            cli->stop();
    }
    for (auto &t : threads)
        t.join();
    // Capped at the limit, so time spent joining threads after the cap does not lower requests per
    // second.
    out.wallMs = std::min(ms(wall), timeLimitS * 1000.0);
    return out;
}

// Walks the catalogue from page 1 until a page fails or comes back empty, collecting every entry
// id and any string cover id. `pages` ends as the last page that had entries.
bool buildMix(SharedService &shared, Mix &mix, QString *error) {
    const auto &member = *shared.member;
    mix.libraryId = member.libraryId;
    mix.token = member.access;
    mix.pages = 0;
    // page < 100 limits the walk to 99 pages.
    for (int page = 1; page < 100; ++page) {
        const auto r = shared.service.get("/buku-perpustakaan/by-id/" + mix.libraryId, mix.token,
                                          {{"page", std::to_string(page)}});
        if (r.status != 200 || r.result()["payload"].empty())
            break;
        mix.pages = page;
        for (const auto &e : r.result()["payload"]) {
            mix.entryIds.push_back(e["id"].get<std::string>());
            if (e["buku"].contains("assetSampulId") && e["buku"]["assetSampulId"].is_string())
                mix.coverIds.push_back(e["buku"]["assetSampulId"].get<std::string>());
        }
    }
    // All three must be non-zero, since Mix::path takes each of them as a modulus.
    if (mix.pages == 0 || mix.entryIds.empty() || mix.coverIds.empty()) {
        *error = u"the demo catalogue has no pages, books or covers"_s;
        return false;
    }
    return true;
}

// Statuses print in ascending order, with 0 shown as "no answer"; for example: "200: 9990  no
// answer: 10".
void describe(const char *who, const Outcome &o) {
    std::map<int, int> statuses;
    for (const Sample &s : o.samples)
        ++statuses[s.status];
    QString text;
    for (const auto &[status, count] : statuses)
        text += (status == 0 ? u"no answer"_s : QString::number(status)) + u": "_s +
                QString::number(count) + u"  "_s;
    std::printf("  %s: %zu of %d requests answered in %.1f s; %s\n", who, o.samples.size(),
                o.planned, o.wallMs / 1000.0, qPrintable(text.trimmed()));
    if (o.cutOff > 0)
        std::printf("  %s: %d requests were still running at the time cap\n", who, o.cutOff);
}

} // namespace

int runLoad(const Options &options, SharedService &shared) {
    if (!shared.ensure()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(shared.error));
        return 1;
    }
    Mix mix;
    QString error;
    if (!buildMix(shared, mix, &error)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    const int port = shared.service.port();
    // The single client first: it also brings the covers and pages into the disk cache.
    const Outcome one = drive(port, mix, 1, options.peerRequests, options.loadTimeLimitS);
    const Outcome many =
        drive(port, mix, options.clients, options.requestsPerClient, options.loadTimeLimitS);

    const QByteArray title =
        "Reference service: " + QByteArray::number(options.clients) + " clients x " +
        QByteArray::number(options.requestsPerClient) +
        " requests, kept-alive connections, 16 worker threads (peer: 1 client, " +
        QByteArray::number(options.peerRequests) + " requests)";
    header(title.constData());
    std::printf("  mix in turns: catalogue page (%d pages), book detail (%zu books), cover asset "
                "(%zu covers); time cap %d s\n",
                mix.pages, mix.entryIds.size(), mix.coverIds.size(), options.loadTimeLimitS);
    const QByteArray manyLabel = QByteArray::number(options.clients) + " clients";
    // For this row a ratio above 1 is the good case: several clients answered more per second than
    // one.
    const double rpsMany = many.perSecond(), rpsOne = one.perSecond();
    const QByteArray rpsLabel = "requests per second, " + manyLabel;
    row(rpsLabel.constData(), num(rpsMany, "/s"), num(rpsOne, "/s"), ratio(rpsMany, rpsOne),
        "(higher is better)");
    row("errors (not 200 or no answer)", QString::number(many.errors()),
        QString::number(one.errors()), u"-"_s, "0");
    const double p50m = percentile(many.latencies(), 0.50), p50o = percentile(one.latencies(), 0.5);
    const double p99m = percentile(many.latencies(), 0.99),
                 p99o = percentile(one.latencies(), 0.99);
    row("latency p50", num(p50m, " ms"), num(p50o, " ms"), ratio(p50m, p50o), "-");
    row("latency p99", num(p99m, " ms"), num(p99o, " ms"), ratio(p99m, p99o), "(queueing)");
    for (int k = 0; k < kKinds; ++k) {
        const QByteArray label = QByteArray("  p99 ") + kKindNames[k];
        const double m = percentile(many.latencies(k), 0.99),
                     o = percentile(one.latencies(k), 0.99);
        row(label.constData(), num(m, " ms"), num(o, " ms"), ratio(m, o), "");
    }
    // A fraction of 1.0 gives rank n, the slowest sample.
    const double maxMany = percentile(many.latencies(), 1.0);
    note("  slowest request under load", num(maxMany, " ms"));
    describe(manyLabel.constData(), many);
    describe("1 client", one);
    // Returns 0 even with errors or cut-off requests: these appear in the table and status lines
    // rather than as a failed section.
    return 0;
}

} // namespace bench
