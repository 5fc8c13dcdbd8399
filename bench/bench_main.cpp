// The benchmarks in one run, each measure side by side with a peer and as a ratio, and a summary
// table at the end. Numbers are printed, never asserted. Nothing touches the user's own folders:
// the run keeps its preferences, database and caches in a temporary folder.
#include "app/app_setup.h"
#include "bench_util.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The accepted section names. Joined with commas, they are also the default of --sections, so an
// unset option runs all five. The order in which sections run is fixed in main, not by this list
// or by the order given on the command line.
const QStringList kSections{u"reader"_s, u"startup"_s, u"sync"_s, u"home"_s, u"load"_s};

// The handler that was in place when dropSearchModelNoise was installed. Every message the filter
// lets through goes on to it.
QtMessageHandler s_previousHandler = nullptr;

// QPdfSearchModel warns, uncategorised, once for each hit whose case differs from the search
// string: hundreds of lines in the middle of the reader's table.
void dropSearchModelNoise(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    // A message is dropped only if it is a warning that both starts with and contains these
    // phrases. Other types with the same text still pass.
    if (type == QtWarningMsg && text.startsWith(u"search string "_s) &&
        text.contains(u" not found in context "_s))
        return;
    // When no earlier handler was recorded, even messages that pass the filter are not printed.
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

// Reads an option that must be a whole number of at least 1. If the option is unset, `fallback` is
// returned, so the caller's default stays. A bad value such as --clients=0 or --clients=abc ends
// the process with exit code 2.
int positive(const QCommandLineParser &p, const QCommandLineOption &o, int fallback) {
    if (!p.isSet(o))
        return fallback;
    bool ok = false;
    const int v = p.value(o).toInt(&ok);
    if (!ok || v < 1) {
        std::fprintf(stderr, "bench: --%s needs a whole number above 0\n",
                     qPrintable(o.names().constFirst()));
        std::exit(2);
    }
    return v;
}

} // namespace

// The order of steps is needed: environment first, then the application, then parsing, then the
// chosen sections, then the summary.
int main(int argc, char *argv[]) {
    // Before anything reads a standard folder: the run must not write into the user's.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "bench: no temporary folder\n");
        return 1;
    }
    // Each variable points at a subfolder of the temporary folder named by its lower-cased name;
    // for example, XDG_CONFIG_HOME becomes <tmp>/xdg_config_home. The temporary folder and
    // everything in it is removed when `home` goes out of scope at the end of main.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LOCALAPPDATA"})
        qputenv(var, QFile::encodeName(home.filePath(QString::fromLatin1(var).toLower())));
    // A platform chosen by the caller is kept. Otherwise the offscreen platform lets the run
    // proceed without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppSetup::initApplication();
    // The application's progress lines would break up the tables; its warnings still show.
    QLoggingCategory::setFilterRules(u"toravi.*.info=false\ntoravi.*.debug=false"_s);
    // Whatever handler is installed at this point is kept in s_previousHandler and receives
    // everything the filter passes on.
    s_previousHandler = qInstallMessageHandler(dropSearchModelNoise);

    QCommandLineParser p;
    p.setApplicationDescription(
        u"Benchmarks of VELANTO TORAVI, each against a peer in the same run. Sections: "_s +
        kSections.join(u", "_s) + u"."_s);
    p.addHelpOption();
    QCommandLineOption sectionsOption(u"sections"_s,
                                      u"comma-separated sections to run (default: all)"_s,
                                      u"LIST"_s, kSections.join(u',')),
        quickOption(u"quick"_s, u"fewer repetitions and requests, no QPdfSearchModel peer"_s),
        pdfOption(u"pdf"_s,
                  u"reader: measure this PDF instead of the demo book (repeatable; "
                  u"bench/fetch-manuals fetches big real manuals)"_s,
                  u"FILE"_s),
        wordOption(u"word"_s, u"reader: word to search"_s, u"WORD"_s, u"nusantara"_s),
        limitOption(u"model-limit"_s,
                    u"reader: seconds allowed to QPdfSearchModel (0 skips it; default 60)"_s,
                    u"S"_s),
        runsOption(u"runs"_s, u"start-up, sync, home: repetitions (default 5, 5, 15)"_s, u"N"_s),
        entriesOption(u"entries"_s, u"sync: collection entries (default 1000)"_s, u"N"_s),
        clientsOption(u"clients"_s, u"load: concurrent clients (default 200)"_s, u"N"_s),
        requestsOption(u"requests"_s, u"load: requests per client (default 50)"_s, u"N"_s),
        timeOption(u"time-limit"_s, u"load: hard cap in seconds for each run (default 60)"_s,
                   u"S"_s),
        memoryOption(u"reader-memory"_s, u"(used by the reader section)"_s, u"FILE"_s);
    // Hidden from the help text because runReader uses it to start this same program as a child
    // process for the memory probe.
    memoryOption.setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOptions({sectionsOption, quickOption, pdfOption, wordOption, limitOption, runsOption,
                  entriesOption, clientsOption, requestsOption, timeOption, memoryOption});
    p.process(app);
    // A probe run does only the probe: no sections and no summary. Its result is the exit code.
    if (p.isSet(memoryOption))
        return bench::runReaderMemory(p.value(memoryOption), p.value(wordOption));

    bench::Options o;
    o.quick = p.isSet(quickOption);
    // --quick replaces the defaults first, and the options parsed below still override them. For
    // example, --quick --runs 9 gives 9 start-up, sync and home runs.
    if (o.quick) {
        o.modelLimitS = 0;
        o.startRuns = 2;
        o.syncRuns = 2;
        o.naiveRuns = 1;
        o.homeRuns = 5;
        o.requestsPerClient = 10;
        o.peerRequests = 100;
        o.loadTimeLimitS = 20;
    }
    o.pdfs = p.values(pdfOption);
    o.word = p.value(wordOption);
    // Only --model-limit accepts 0, which skips the QPdfSearchModel peer. A negative or
    // non-numeric value stops with exit code 2.
    if (p.isSet(limitOption)) {
        bool ok = false;
        o.modelLimitS = p.value(limitOption).toInt(&ok);
        if (!ok || o.modelLimitS < 0) {
            std::fprintf(stderr, "bench: --model-limit needs a whole number of seconds\n");
            return 2;
        }
    }
    if (p.isSet(runsOption)) {
        // One --runs value sets three counts. naiveRuns can only shrink: --runs 2 with the default
        // 3 gives 2, while --runs 9 keeps 3, or 1 under --quick.
        o.startRuns = o.syncRuns = o.homeRuns = positive(p, runsOption, 1);
        o.naiveRuns = std::min(o.naiveRuns, o.syncRuns);
    }
    o.syncEntries = positive(p, entriesOption, o.syncEntries);
    o.clients = positive(p, clientsOption, o.clients);
    o.requestsPerClient = positive(p, requestsOption, o.requestsPerClient);
    o.loadTimeLimitS = positive(p, timeOption, o.loadTimeLimitS);

    QStringList chosen;
    // Empty items are skipped and names are trimmed, so "reader, sync," selects two sections. An
    // unknown name stops before anything is measured. A repeated name changes nothing, since later
    // code asks only contains(). "--sections=" selects nothing and exits with 0.
    for (const QString &s : p.value(sectionsOption).split(u',', Qt::SkipEmptyParts)) {
        if (!kSections.contains(s.trimmed())) {
            std::fprintf(stderr, "bench: no section \"%s\" (there are: %s)\n", qPrintable(s),
                         qPrintable(kSections.join(u", "_s)));
            return 2;
        }
        chosen << s.trimmed();
    }

    // One reference service for every section that takes it. It starts on the first ensure(), so a
    // run of only "sync" never starts it here.
    bench::SharedService shared;
    // Counts sections that returned nonzero, not individual failed measures.
    int failed = 0;
    // The reader first: its memory figures are those of a fresh process.
    if (chosen.contains(u"reader"_s))
        failed += bench::runReader(o, shared) != 0;
    if (chosen.contains(u"startup"_s))
        failed += bench::runStartup(o, shared) != 0;
    if (chosen.contains(u"sync"_s))
        failed += bench::runSync(o) != 0;
    if (chosen.contains(u"home"_s))
        failed += bench::runHome(o, shared) != 0;
    if (chosen.contains(u"load"_s))
        failed += bench::runLoad(o, shared) != 0;
    // With a single section, its table is already the whole output, so the summary is skipped.
    if (chosen.size() > 1)
        bench::printSummary();
    if (failed)
        std::fprintf(stderr, "bench: %d section(s) could not be measured in full\n", failed);
    return failed ? 1 : 0;
}
