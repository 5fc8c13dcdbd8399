/*
 * Holds the timing, statistics and printing helpers that every section uses, plus the lazily
 * started shared service. header() sets the section name, and every later row() stores that name
 * with its printed line, so rows belong to whichever header came last. printSummary() prints all
 * stored rows again, grouped by that name. SharedService::ensure does its real work only on the
 * first call; later calls replay that first outcome.
 */
#include "bench_util.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

struct Row {
    QString section;
    QString what;
    QString ours;
    QString peer;
    QString ratio;
};

// Function-local statics keep the rows and the current section name for the whole process.
QList<Row> &rows() {
    static QList<Row> all;
    return all;
}

QString &currentSection() {
    static QString section;
    return section;
}

} // namespace

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // This is the upper median: with an even count it takes the higher middle value, so {1,2,3,4}
    // gives 3, not 2.5.
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double fraction) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With 10 samples, a fraction of 0.99 gives rank ceil(9.9) = 10, the largest sample, and 0.5
    // gives the fifth smallest. The clamp turns rank 0 into 1, so a fraction of 1.0 yields the
    // maximum.
    const auto rank = std::size_t(std::ceil(fraction * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

QString num(double v, const char *unit) {
    // Two decimals below 10 and none from 10 up: 3.456 prints "3.46" and 123.4 prints "123".
    return QString::number(v, 'f', v < 10 ? 2 : 0) + QString::fromLatin1(unit);
}

QString ratio(double ours, double peer) {
    // A peer of zero or less, or a negative ours, gives "-" instead of a quotient.
    if (peer <= 0 || ours < 0)
        return u"-"_s;
    return QString::number(ours / peer, 'f', 2) + u"x"_s;
}

void row(const char *what, const QString &ours, const QString &peer, const QString &ratio,
         const char *target) {
    std::printf("%-44s %14s %16s %9s   %s\n", what, qPrintable(ours), qPrintable(peer),
                qPrintable(ratio), target);
    // Flushed after each line so progress shows even when stdout goes to a pipe.
    std::fflush(stdout);
    rows().append({currentSection(), QString::fromUtf8(what), ours, peer, ratio});
}

void note(const char *what, const QString &value) {
    std::printf("%-44s %14s\n", what, qPrintable(value));
    std::fflush(stdout);
}

void header(const char *section) {
    currentSection() = QString::fromUtf8(section);
    std::printf("\n== %s\n%-44s %14s %16s %9s   %s\n", section, "measure", "ours", "peer", "ratio",
                "target");
    std::fflush(stdout);
}

void printSummary() {
    std::printf("\n== Summary\n%-52s %14s %18s %9s\n", "measure", "ours", "peer", "ratio");
    QString last;
    for (const Row &r : std::as_const(rows())) {
        if (r.section != last) {
            std::printf("%s\n", qPrintable(r.section));
            last = r.section;
        }
        std::printf("  %-50s %14s %18s %9s\n", qPrintable(r.what), qPrintable(r.ours),
                    qPrintable(r.peer), qPrintable(r.ratio));
    }
    std::fflush(stdout);
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // done() is checked only between rounds of event processing, so the time-out is noticed at
        // that granularity.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

bool SharedService::ensure() {
    // Later calls repeat the first outcome without retrying, so a failed start keeps its error for
    // every section.
    if (started)
        return member.has_value();
    started = true;
    std::printf("Starting the reference service with its demo world...\n");
    std::fflush(stdout);
    if (!service.start()) {
        error = service.error();
        return false;
    }
    member = service.login("siswa", "TORAVI01");
    if (!member)
        error = u"cannot sign in to the reference service"_s;
    return member.has_value();
}

} // namespace bench
