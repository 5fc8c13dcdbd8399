// The reader engine on the 500-page demo book, or on the PDFs named (big real manuals: see
// bench/fetch-manuals), side by side with its peers in one run:
//   - in-book search: ours (first hit, all hits) against pdftotext + a plain text search and
//     against Qt's QPdfSearchModel (with a time limit); then the ways out measured: the text
//     extracted in this process only, and by one helper process;
//   - the repeated search, from memory and from the text kept on disk;
//   - rendering a page 1280 pixels wide and at twice that (a 2x screen);
//   - a page turn served from the page cache;
//   - resident memory of the reader (a process of its own) after a cold search and 50 turns.
// Numbers are printed, never asserted.
#include "bench_util.h"
#include "reader/book_files.h"
#include "reader/book_search_engine.h"
#include "reader/pdf_viewer_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// A field of /proc/self/status in KiB (VmRSS: all resident memory; RssAnon: the process's own;
// RssFile: mapped files, which the system can drop and read again), or -1.
qint64 statusKb(const char *field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 residentKb() {
    return statusKb("VmRSS");
}

// Fetches the 500-page demo book as a member who has borrowed it.
bool fetchDemoBook(SharedService &shared, const QString &path, QString *error) {
    if (!shared.ensure()) {
        *error = shared.error;
        return false;
    }
    svctest::Service &service = shared.service;
    const auto &session = shared.member;
    const auto entries = service.allEntries(session->libraryId, session->access);
    for (const auto &e : entries) {
        if (e["buku"]["jumlahHalaman"].get<int>() != 500)
            continue;
        service.post("/pinjam", svctest::json{{"bukuPerpustakaanId", e["id"]}}, session->access);
        const auto pdf =
            service.get("/asset/" + e["buku"]["assetBukuId"].get<std::string>(), session->access);
        QFile out(path);
        if (pdf.status != 200 || !out.open(QIODevice::WriteOnly)) {
            *error = u"the demo book could not be downloaded"_s;
            return false;
        }
        out.write(pdf.raw.data(), qint64(pdf.raw.size()));
        return true;
    }
    *error = u"no 500-page book in the demo catalogue"_s;
    return false;
}

struct SearchRun {
    double firstHitMs = -1;
    double allHitsMs = -1;
    int hits = 0;
};

SearchRun timeSearch(BookSearchEngine &engine, const QString &word) {
    SearchRun run;
    QElapsedTimer clock;
    quint64 id = 0;
    QObject guard;
    // Waits in an event loop: processEvents() with a time does not wait for events but polls,
    // and a polling bench takes a core's share from what it measures.
    QEventLoop loop;
    QObject::connect(&engine, &BookSearchEngine::hitsFound, &guard,
                     [&](quint64 sid, const QList<TextHit> &hits) {
                         if (sid != id)
                             return;
                         if (run.firstHitMs < 0)
                             run.firstHitMs = ms(clock);
                         run.hits += int(hits.size());
                     });
    QObject::connect(&engine, &BookSearchEngine::finished, &guard, [&](quint64 sid, bool) {
        if (sid != id)
            return;
        run.allHitsMs = ms(clock);
        loop.quit();
    });
    clock.start();
    id = engine.search(word);
    loop.exec();
    engine.waitForIdle();
    return run;
}

struct Turns {
    double medianMs = -1;
    int missed = 0;
};

// Opens `pdf` in the viewer at 1280 x 800.
void openAtDesktopSize(PdfViewerController &viewer, const QString &pdf) {
    viewer.setSource(pdf);
    viewer.setViewport(1280, 800, 1.0);
}

// Turns 50 pages of the open book, each once the viewer has drawn it ahead (a reader looks at a
// page meanwhile); times each turn.
Turns turnPages(PdfViewerController &viewer, int pages) {
    std::vector<double> times;
    Turns turns;
    for (int i = 1; i <= 50 && i < pages; ++i) {
        spinUntil(
            [&] { return !viewer.pageCache()->image(i, viewer.pixelSizeFor(i + 1)).isNull(); },
            5000);
        QElapsedTimer t;
        t.start();
        viewer.nextPage();
        const QImage shown = viewer.pageCache()->image(viewer.currentPage() - 1,
                                                       viewer.pixelSizeFor(viewer.currentPage()));
        times.push_back(ms(t));
        if (shown.isNull())
            ++turns.missed;
    }
    turns.medianMs = median(times);
    return turns;
}

// Runs this program once more as the reader's memory probe and prints what it found.
void readerMemory(const QString &pdf, const QString &word) {
    QFile::remove(BookFiles::textCachePath(pdf));
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {u"--reader-memory"_s, pdf, u"--word"_s, word});
    probe.waitForFinished(600000);
    const QList<QByteArray> kb = probe.readAllStandardOutput().trimmed().split(' ');
    if (probe.exitCode() != 0 || kb.size() != 4) {
        row("resident memory, book open, 50 pages turned", u"failed"_s, u"-"_s, u"-"_s, "< 150 MB");
        return;
    }
    const auto mb = [&](int i) { return num(kb.at(i).toLongLong() / 1024.0, " MB"); };
    row("resident memory, book open, 50 pages turned", mb(0), mb(3) + u" at start"_s, u"-"_s,
        "< 150 MB");
    std::printf("%-44s %14s\n", "  of which its own (anonymous)", qPrintable(mb(1)));
    std::printf("%-44s %14s\n", "  of which mapped files", qPrintable(mb(2)));
}

// pdftotext, then a plain case-insensitive count over its output: what a student would use.
struct PeerRun {
    double ms = -1;
    int hits = -1;
};

PeerRun timePdftotext(const QString &pdf, const QString &word) {
    PeerRun run;
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty())
        return run;
    QElapsedTimer t;
    t.start();
    QProcess proc;
    proc.start(tool, {u"-q"_s, pdf, u"-"_s});
    proc.waitForFinished(600000);
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    run.hits = int(text.count(word, Qt::CaseInsensitive));
    run.ms = ms(t);
    return run;
}

void configure(BookSearchEngine &engine, bool helpers) {
    engine.setHelperProgram(helpers ? QStringLiteral(TORAVI_TEXT_HELPER_BIN) : QString());
}

QString describe(const BookSearchEngine::Extraction &e) {
    return QString::asprintf("%d helpers (%d lost): %d pages by them, %d here", e.helpersStarted,
                             e.helpersLost, e.pagesFromHelpers, e.pagesInProcess);
}

int runBook(const Options &options, const QString &pdf) {
    const QString word = options.word;
    QFile::remove(BookFiles::textCachePath(pdf));

    QPdfDocument probe;
    if (probe.load(pdf) != QPdfDocument::Error::None) {
        std::fprintf(stderr, "bench: %s does not open as a PDF\n", qPrintable(pdf));
        return 1;
    }
    const int pages = probe.pageCount();
    std::printf("\nBook: %s, %d pages, %lld KiB; word: \"%s\"; %d cores\n",
                qPrintable(QFileInfo(pdf).fileName()), pages, QFile(pdf).size() / 1024,
                qPrintable(word), QThread::idealThreadCount());
    header("Reader");

    const qint64 atStart = residentKb();
    // Our search, cold: text from the helper processes, matched here, hits streamed; and the
    // peer, taking turns with it so that both see the same machine (medians of the runs).
    const int runs = options.quick ? 1 : 3;
    std::vector<double> firstHits, allHits, peers;
    SearchRun cold;
    PeerRun peer;
    BookSearchEngine::Extraction extraction;
    auto engine = std::make_unique<BookSearchEngine>();
    for (int r = 0; r < runs; ++r) {
        QFile::remove(BookFiles::textCachePath(pdf));
        engine = std::make_unique<BookSearchEngine>();
        configure(*engine, true);
        engine->setDocument(pdf);
        cold = timeSearch(*engine, word);
        extraction = engine->lastExtraction();
        firstHits.push_back(cold.firstHitMs);
        allHits.push_back(cold.allHitsMs);
        peer = timePdftotext(pdf, word);
        peers.push_back(peer.ms);
    }
    cold.firstHitMs = median(firstHits);
    cold.allHitsMs = median(allHits);
    peer.ms = median(peers);
    std::printf("(medians of %d runs, ours and the peer taking turns)\n", runs);
    row("search, first hit", num(cold.firstHitMs, " ms"), u"-"_s, u"-"_s, "< 300 ms");
    row("search, all hits (vs pdftotext + count)", num(cold.allHitsMs, " ms"),
        peer.ms < 0 ? u"not installed"_s : num(peer.ms, " ms"), ratio(cold.allHitsMs, peer.ms),
        "<= 1.00x");
    std::printf("%-44s %s\n", "  text extracted by", qPrintable(describe(extraction)));
    row("search, hit count (vs pdftotext)", QString::number(cold.hits),
        peer.hits < 0 ? u"-"_s : QString::number(peer.hits), u"-"_s, "similar");

    // Repeated: the same engine (text in memory), then a new one (text from disk).
    const SearchRun warm = timeSearch(*engine, word);
    row("repeated search, text in memory", num(warm.allHitsMs, " ms"), u"-"_s, u"-"_s, "< 50 ms");
    {
        BookSearchEngine later;
        later.setDocument(pdf);
        const SearchRun fromDisk = timeSearch(later, word);
        row("repeated search, text kept on disk", num(fromDisk.allHitsMs, " ms"), u"-"_s, u"-"_s,
            "< 50 ms");
    }

    // Rendering one page, 1280 pixels wide and at 2x.
    for (int scale : {1, 2}) {
        std::vector<double> times;
        for (int page : {1, pages / 5, pages / 2, pages * 4 / 5, pages - 1}) {
            const QSizeF pts = probe.pagePointSize(page);
            const QSize size(1280 * scale, int(1280.0 * scale * pts.height() / pts.width()));
            QElapsedTimer t;
            t.start();
            const QImage image = probe.render(page, size);
            times.push_back(ms(t));
            Q_UNUSED(image);
        }
        row(scale == 1 ? "render a page, 1280 wide" : "render a page, 1280 wide at 2x",
            num(median(times), " ms"), u"-"_s, u"-"_s, "(cold render)");
    }

    // Page turns from the cache: the viewer renders the next page ahead; a turn then only
    // picks the image up. The searched text stays in memory meanwhile, as in the application.
    {
        PdfViewerController viewer;
        openAtDesktopSize(viewer, pdf);
        const Turns turns = turnPages(viewer, pages);
        row("page turn from the page cache", num(turns.medianMs, " ms"), u"-"_s, u"-"_s, "< 16 ms");
        std::printf("%-44s %14d\n", "  turns not served from the cache", turns.missed);
        std::printf("%-44s %14d\n", "  pages held by the cache", viewer.pageCache()->cachedPages());
    }
    // Memory as the reader has it: a process of its own that opens the book, searches it cold
    // and turns 50 pages. This process also holds the peer's output, the probe's 2x renders
    // and three searches' worth of freed memory, which say nothing of the application.
    readerMemory(pdf, word);
    std::printf("%-44s %14s\n", "  resident memory of this benchmark at start",
                qPrintable(num(atStart / 1024.0, " MB")));

    // The ways out, measured: extraction in this process alone (one PDF engine, one lock), and
    // with one helper only.
    for (int helpers : {0, 1}) {
        QFile::remove(BookFiles::textCachePath(pdf));
        BookSearchEngine other;
        configure(other, helpers > 0);
        other.setHelperCount(helpers);
        other.setDocument(pdf);
        const SearchRun run = timeSearch(other, word);
        row(helpers ? "  the same, one helper process" : "  the same, in this process only",
            num(run.allHitsMs, " ms"), peer.ms < 0 ? u"-"_s : num(peer.ms, " ms"),
            ratio(run.allHitsMs, peer.ms), "(way out)");
        std::printf("%-44s %s; first hit %s\n", "    text extracted by",
                    qPrintable(describe(other.lastExtraction())),
                    qPrintable(num(run.firstHitMs, " ms")));
    }

    // What a first search costs the member meanwhile: pages drawn by the application's own PDF
    // engine while the search extracts the text (in this process, or by the helpers).
    for (bool helpers : {false, true}) {
        QFile::remove(BookFiles::textCachePath(pdf));
        BookSearchEngine other;
        configure(other, helpers);
        other.setDocument(pdf);
        other.search(word);
        QEventLoop pause;
        QTimer::singleShot(500, &pause, &QEventLoop::quit);
        pause.exec();
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const int page = pages / 3 + 7 * i;
            const QSizeF pts = probe.pagePointSize(page);
            QElapsedTimer t;
            t.start();
            const QImage image =
                probe.render(page, QSize(1280, int(1280.0 * pts.height() / pts.width())));
            times.push_back(ms(t));
            Q_UNUSED(image);
        }
        other.cancel();
        other.waitForIdle();
        row(helpers ? "render a page during a search, helpers"
                    : "render a page during a search, in-process",
            num(median(times), " ms"), u"-"_s, u"-"_s, "(as alone)");
    }

    // Qt's search model, for one word, within a time limit.
    const int limitS = options.modelLimitS;
    if (limitS > 0) {
        QPdfDocument doc;
        doc.load(pdf);
        QPdfSearchModel model;
        model.setDocument(&doc);
        QElapsedTimer t;
        t.start();
        model.setSearchString(word);
        int last = -1;
        QElapsedTimer still;
        still.start();
        // The model reports no end: it is done once its count stops growing for a while.
        while (t.elapsed() < limitS * 1000LL) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const int now = model.rowCount({});
            if (now != last) {
                last = now;
                still.restart();
            } else if (still.elapsed() > 3000 && now > 0) {
                break;
            }
        }
        const bool finished = t.elapsed() < limitS * 1000LL;
        const double modelMs = finished ? ms(t) - 3000 : ms(t);
        row("search, all hits (vs QPdfSearchModel)", num(cold.allHitsMs, " ms"),
            finished
                ? num(modelMs, " ms")
                : u">"_s + QString::number(limitS) + u" s ("_s + QString::number(last) + u")"_s,
            ratio(cold.allHitsMs, modelMs), "much less");
    }
    return 0;
}

} // namespace

int runReaderMemory(const QString &pdf, const QString &word) {
    const qint64 atStart = residentKb();
    QPdfDocument book;
    if (book.load(pdf) != QPdfDocument::Error::None)
        return 1;
    const int pages = book.pageCount();
    book.close();
    PdfViewerController viewer;
    openAtDesktopSize(viewer, pdf);
    // The viewer's own engine, which started reading ahead as the book opened.
    BookSearchEngine &engine = *viewer.searchEngine();
    configure(engine, true);
    const SearchRun cold = timeSearch(engine, word);
    if (cold.allHitsMs < 0)
        return 1;
    turnPages(viewer, pages);
    std::printf("%lld %lld %lld %lld\n", residentKb(), statusKb("RssAnon"), statusKb("RssFile"),
                atStart);
    return 0;
}

int runReader(const Options &options, SharedService &shared) {
    QTemporaryDir work;
    QStringList pdfs = options.pdfs;
    if (pdfs.isEmpty()) {
        const QString demo = work.filePath(u"demo-500.pdf"_s);
        QString error;
        std::printf("Fetching the 500-page demo book from the reference service...\n");
        if (!fetchDemoBook(shared, demo, &error)) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(error));
            return 1;
        }
        pdfs << demo;
    }
    int failed = 0;
    for (const QString &pdf : pdfs)
        failed += runBook(options, pdf);
    return failed ? 1 : 0;
}

} // namespace bench
