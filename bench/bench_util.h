#pragma once

// What every section of the benchmark shares: timing helpers, the printed rows and the summary
// collected from them.

#include "service_fixture.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

[[nodiscard]] double ms(const QElapsedTimer &t);
[[nodiscard]] double median(std::vector<double> v);
// The value below which `fraction` of the samples lie (nearest rank).
[[nodiscard]] double percentile(std::vector<double> v, double fraction);
[[nodiscard]] QString num(double v, const char *unit);
// "ours / peer" as "1.23x", or "-" when there is nothing to compare.
[[nodiscard]] QString ratio(double ours, double peer);

// Prints one row of a section (measure, ours, peer, ratio, what we aim for) and keeps it for the
// summary at the end.
void row(const char *what, const QString &ours, const QString &peer, const QString &ratio,
         const char *target);
// A detail line under a row; not kept for the summary.
void note(const char *what, const QString &value);
void header(const char *section);
// The rows of every section once more, as one compact table.
void printSummary();

// Waits for the event loop until `done` holds or `timeoutMs` passed; false on time-out.
bool spinUntil(const std::function<bool()> &done, int timeoutMs);

// The reference service with its demo world, started once and shared by the sections.
struct SharedService {
    svctest::Service service;
    std::optional<svctest::Service::Session> member;
    bool started = false;
    QString error;
    // Starts it and signs the demo member in, once.
    bool ensure();
    [[nodiscard]] QString apiUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(service.port());
    }
};

struct Options {
    bool quick = false;
    // Reader: the PDFs to measure (default: the demo book).
    QStringList pdfs;
    QString word;
    int modelLimitS = 60;
    // Start-up.
    int startRuns = 5;
    // Synchronisation.
    int syncEntries = 1000;
    int syncRuns = 5;
    int naiveRuns = 3;
    // Home screen.
    int homeRuns = 15;
    // Service under load.
    int clients = 200;
    int requestsPerClient = 50;
    int peerRequests = 500;
    int loadTimeLimitS = 60;
};

int runReader(const Options &options, SharedService &shared);
// The reader's memory probe, run by runReader in a process of its own: opens `pdf`, searches
// `word` cold, turns 50 pages and prints resident, anonymous and file-mapped memory and the
// resident memory at its start, in KiB.
int runReaderMemory(const QString &pdf, const QString &word);
int runStartup(const Options &options, SharedService &shared);
int runSync(const Options &options);
int runHome(const Options &options, SharedService &shared);
int runLoad(const Options &options, SharedService &shared);

} // namespace bench
