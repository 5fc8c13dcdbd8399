// Start-up to the first frame: the real program, signed out, pointed at the reference service,
// against a minimal Qt Quick window (one Rectangle) started the same way. Both say when their
// window has swapped its first frame; the time is taken from starting the process to reading that
// line, so loading the libraries and the QML counts too.
#include "bench_util.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

struct Start {
    double toFrameMs = -1; // from starting the process to the line
    double inMainMs = -1;  // what the program itself counted from main()
    QString error;
};

Start startOnce(const QString &program, const QStringList &args) {
    Start out;
    // Each start gets empty folders of its own, as on a first start, and never the user's.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_LOGGING_RULES"_s, u"toravi.startup.info=true"_s);
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LOCALAPPDATA"})
        env.insert(QString::fromLatin1(var), home.filePath(QString::fromLatin1(var).toLower()));
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);

    static const QRegularExpression frameLine(u"First frame drawn, (\\d+) ms after start"_s);
    QElapsedTimer clock;
    clock.start();
    proc.start(program, args);
    QByteArray seen;
    while (clock.elapsed() < 30000) {
        if (!proc.canReadLine() && !proc.waitForReadyRead(100)) {
            if (proc.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (proc.canReadLine()) {
            const QByteArray line = proc.readLine();
            seen += line;
            const auto match = frameLine.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                out.toFrameMs = ms(clock);
                out.inMainMs = match.captured(1).toDouble();
                break;
            }
        }
        if (out.toFrameMs >= 0)
            break;
    }
    if (out.toFrameMs < 0)
        out.error = u"no first frame within 30 s; it printed:\n"_s + QString::fromUtf8(seen);
    proc.terminate();
    if (!proc.waitForFinished(5000)) {
        proc.kill();
        proc.waitForFinished(2000);
    }
    return out;
}

} // namespace

int runStartup(const Options &options, SharedService &shared) {
    if (!shared.ensure()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(shared.error));
        return 1;
    }
    const QString app = QStringLiteral(TORAVI_APP_BIN);
    const QString peer = QStringLiteral(TORAVI_BENCH_WINDOW_BIN);
    const QStringList appArgs{u"--api-url"_s, shared.apiUrl()};

    // The first start of each pays for the disk cache; it is shown apart from the others.
    const Start firstOurs = startOnce(app, appArgs);
    const Start firstPeer = startOnce(peer, {});
    for (const Start *s : {&firstOurs, &firstPeer})
        if (!s->error.isEmpty()) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(s->error));
            return 1;
        }
    std::vector<double> ours, oursMain, peers, peersMain;
    for (int i = 0; i < options.startRuns; ++i) {
        // Taken in turns, so that whatever else the machine does falls on both alike.
        const Start a = startOnce(app, appArgs);
        const Start b = startOnce(peer, {});
        if (!a.error.isEmpty() || !b.error.isEmpty()) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(a.error + b.error));
            return 1;
        }
        ours.push_back(a.toFrameMs);
        oursMain.push_back(a.inMainMs);
        peers.push_back(b.toFrameMs);
        peersMain.push_back(b.inMainMs);
    }

    header("Start-up to the first frame (offscreen; peer: a window with one Rectangle)");
    row("first start", num(firstOurs.toFrameMs, " ms"), num(firstPeer.toFrameMs, " ms"),
        ratio(firstOurs.toFrameMs, firstPeer.toFrameMs), "(disk cache warming)");
    const double o = median(ours), p = median(peers);
    const QByteArray label = "start-up, median of " + QByteArray::number(options.startRuns);
    row(label.constData(), num(o, " ms"), num(p, " ms"), ratio(o, p), "< 1000 ms");
    const double om = median(oursMain), pm = median(peersMain);
    row("  of which from main() to the frame", num(om, " ms"), num(pm, " ms"), ratio(om, pm),
        "(QML, fonts, first layout)");
    note("  our own cost over the peer", num(o - p, " ms"));
    return 0;
}

} // namespace bench
