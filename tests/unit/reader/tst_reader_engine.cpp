// The reader engine over generated PDFs with known words: matching rules, the streamed search
// and its text cache, navigation between matches, the bounded page cache and the file rules.
#include "app/app_setup.h"
#include "kept_text.h"
#include "outlined_pdf.h"
#include "reader/book_files.h"
#include "reader/book_search_engine.h"
#include "reader/book_text_cache.h"
#include "reader/page_cache.h"
#include "reader/pdf_viewer_controller.h"
#include "reader/text_matcher.h"
#include "test_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <limits>
#include <optional>
#include <set>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<TextHit>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::function<void(QByteArray &)>)

namespace {

// Three pages; "Garuda" four times (one split over a line break as "Garuda\nNusantara"), "kancil"
// on page 3 only, "Pelangi Senja" across a line break on page 2.
QStringList knownPages() {
    return {u"Garuda terbang tinggi\ndi atas awan. GARUDA melihat"_s,
            u"Cerita tentang Pelangi\nSenja dan garuda\nNusantara"_s,
            u"Sang kancil cerdik sekali di hutan\ngaruda terbang tinggi"_s};
}

struct Collected {
    QList<TextHit> hits;
    int reports = 0;
    bool finished = false;
    bool complete = false;
    int reportsBeforeFinish = 0;
};

Collected runSearch(BookSearchEngine &engine, const QString &query) {
    Collected c;
    quint64 id = 0;
    QObject guard;
    QObject::connect(&engine, &BookSearchEngine::hitsFound, &guard,
                     [&](quint64 sid, const QList<TextHit> &hits) {
                         if (sid != id)
                             return;
                         c.hits += hits;
                         ++c.reports;
                     });
    QObject::connect(&engine, &BookSearchEngine::finished, &guard, [&](quint64 sid, bool ok) {
        if (sid != id)
            return;
        c.finished = true;
        c.complete = ok;
        c.reportsBeforeFinish = c.reports;
    });
    id = engine.search(query);
    // A search that never ends shows as incomplete: the callers check `complete`.
    (void)QTest::qWaitFor([&] { return c.finished; }, 20000);
    return c;
}

// A book long enough for the text helpers: "garuda" on every 7th page (21), "kancil" twice on page
// 100, "pelangi senja" over a line break on page 63.
QStringList helperBook() {
    QStringList pages;
    for (int i = 0; i < 150; ++i) {
        QString page = fillerPage(i + 1);
        if (i % 7 == 3)
            page += u"\nburung Garuda terbang"_s;
        if (i == 100)
            page += u"\nkancil dan KANCIL lagi"_s;
        if (i == 63)
            page += u"\nlangit pelangi\nsenja merah"_s;
        pages << page;
    }
    return pages;
}

// The text helpers this process started that are still there.
QList<int> helpersAlive(const QString &program) {
    QList<int> alive;
    const QString name = QFileInfo(program).fileName().left(15); // as the kernel names it
    for (const QFileInfo &entry : QDir(u"/proc"_s).entryInfoList(QDir::Dirs)) {
        QFile stat(entry.filePath() + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype close = line.lastIndexOf(u')');
        const QStringList after = line.mid(close + 2).split(u' ');
        const QString comm = line.mid(line.indexOf(u'(') + 1, close - line.indexOf(u'(') - 1);
        // Field 3 is the state (Z: ended, not yet reaped), field 4 the parent.
        if (comm == name && after.value(1).toInt() == int(getpid()) && after.value(0) != u"Z"_s)
            alive << entry.fileName().toInt();
    }
    return alive;
}

} // namespace

class TestReaderEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString known;

private slots:
    void initTestCase() {
        AppSetup::loadFonts();
        QVERIFY(dir.isValid());
        known = dir.filePath(u"known.pdf"_s);
        QVERIFY(writeTestPdf(known, knownPages()));
    }

    void matcherFindsWordsAsAReaderExpects_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("any letter case")
            << u"Buku BUKU buku"_s << u"bUkU"_s << QList<int>{0, 5, 10} << QList<int>{4, 4, 4};
        QTest::newRow("blank matches a line break")
            << u"Pelangi\r\nSenja"_s << u"pelangi senja"_s << QList<int>{0} << QList<int>{14};
        QTest::newRow("runs of blanks in the query")
            << u"a b"_s << u"  a   b "_s << QList<int>{0} << QList<int>{3};
        QTest::newRow("no overlap") << u"aaaa"_s << u"aa"_s << QList<int>{0, 2} << QList<int>{2, 2};
        QTest::newRow("inside a longer word")
            << u"membaca"_s << u"baca"_s << QList<int>{3} << QList<int>{4};
        QTest::newRow("blank query finds nothing")
            << u"abc"_s << u"   "_s << QList<int>{} << QList<int>{};
        QTest::newRow("absent word") << u"abc"_s << u"abd"_s << QList<int>{} << QList<int>{};
        QTest::newRow("blanks before the word")
            << u"\r\n  kata"_s << u"kata"_s << QList<int>{4} << QList<int>{4};
        QTest::newRow("several runs of blanks before and inside")
            << u"a \r\n b  \t c b c"_s << u"B C"_s << QList<int>{5, 12} << QList<int>{6, 3};
        QTest::newRow("generated break between words")
            << u"kata\uFFFE\r\nkunci"_s << u"kata kunci"_s << QList<int>{0} << QList<int>{12};
    }
    void matcherFindsWordsAsAReaderExpects() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QList<int>, starts);
        QFETCH(QList<int>, lengths);
        const auto hits = TextMatcher(query).find(text, 7);
        QCOMPARE(hits.size(), starts.size());
        for (qsizetype i = 0; i < hits.size(); ++i) {
            QCOMPARE(hits[i].page, 7);
            QCOMPARE(hits[i].start, starts[i]);
            QCOMPARE(hits[i].length, lengths[i]);
        }
    }

    void searchCountsKnownWords_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("garuda, four pages' worth") << u"garuda"_s << QList<int>{0, 0, 1, 2};
        QTest::newRow("kancil") << u"Kancil"_s << QList<int>{2};
        QTest::newRow("over a line break") << u"pelangi senja"_s << QList<int>{1};
        QTest::newRow("absent") << u"harimau"_s << QList<int>{};
    }
    void searchCountsKnownWords() {
        QFETCH(QString, query);
        QFETCH(QList<int>, pages);
        BookSearchEngine engine;
        // A helper is there, but a book this small is read faster without one.
        engine.setHelperProgram(QStringLiteral(TORAVI_TEXT_HELPER));
        engine.setDocument(known);
        const Collected c = runSearch(engine, query);
        QVERIFY(c.complete);
        QList<int> found;
        for (const auto &h : c.hits)
            found << h.page;
        QCOMPARE(found, pages);
        QCOMPARE(engine.lastExtraction().helpersStarted, 0);
    }

    // A long book: the first hits arrive before the search ends; the text is then kept beside
    // the PDF, and a new engine (a later visit, offline) answers from it.
    void hitsStreamAndTheTextIsKept() {
        const QString path = dir.filePath(u"long.pdf"_s);
        QStringList pages;
        for (int i = 1; i <= 120; ++i)
            pages << (i % 30 == 1 ? u"kata kunci di sini\n"_s + fillerPage(i) : fillerPage(i));
        QVERIFY(writeTestPdf(path, pages));
        const QString cache = BookFiles::textCachePath(path);
        QVERIFY(!QFile::exists(cache));

        BookSearchEngine engine;
        engine.setDocument(path);
        const Collected first = runSearch(engine, u"kata kunci"_s);
        QCOMPARE(first.hits.size(), 4);
        QVERIFY(first.reportsBeforeFinish >= 1);
        QCOMPARE(first.hits.first().page, 0);
        engine.waitForIdle();
        QVERIFY(engine.hasWholeText());
        QVERIFY(QFile::exists(cache));

        // The kept text is what a later search reads: give it other words and they are found.
        QStringList altered(120, u"tidak ada"_s);
        altered[57] = u"kata rahasia"_s;
        QVERIFY(BookTextCache::write(cache, path, preparedPages(altered)));
        BookSearchEngine later;
        later.setDocument(path);
        const Collected again = runSearch(later, u"rahasia"_s);
        QCOMPARE(again.hits.size(), 1);
        QCOMPARE(again.hits.first().page, 57);

        // A PDF downloaded again makes the kept text stale: it is extracted anew.
        QVERIFY(writeTestPdf(path, pages.mid(0, 40)));
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::Append));
        touched.write("\n%");
        touched.close();
        BookSearchEngine fresh;
        fresh.setDocument(path);
        QCOMPARE(runSearch(fresh, u"rahasia"_s).hits.size(), 0);
        QCOMPARE(runSearch(fresh, u"kata kunci"_s).hits.size(), 2);
    }

    // Text read ahead while the member reads is what the search then uses: once it is in
    // memory the PDF itself is no longer needed. A search started during the read-ahead takes
    // over and still finds every hit.
    void warmedTextServesTheSearch() {
        const QString path = dir.filePath(u"warm.pdf"_s);
        QStringList pages;
        for (int i = 1; i <= 60; ++i)
            pages << (i % 20 == 5 ? u"burung cendrawasih\n"_s + fillerPage(i) : fillerPage(i));
        QVERIFY(writeTestPdf(path, pages));

        BookSearchEngine racing;
        racing.setDocument(path);
        racing.warmUp();
        const Collected during = runSearch(racing, u"cendrawasih"_s);
        QVERIFY(during.complete);
        QCOMPARE(during.hits.size(), 3);
        racing.waitForIdle();

        QFile::remove(BookFiles::textCachePath(path));
        BookSearchEngine engine;
        engine.setDocument(path);
        QSignalSpy finished(&engine, &BookSearchEngine::finished);
        engine.warmUp();
        engine.waitForIdle();
        QVERIFY(engine.hasWholeText());
        QVERIFY(QFile::exists(BookFiles::textCachePath(path)));
        QCoreApplication::processEvents();
        QVERIFY(finished.isEmpty()); // the read-ahead reports nothing
        QVERIFY(QFile::rename(path, path + u".gone"_s));
        const Collected after = runSearch(engine, u"burung cendrawasih"_s);
        QVERIFY(after.complete);
        QList<int> found;
        for (const auto &h : after.hits)
            found << h.page;
        QCOMPARE(found, (QList<int>{4, 24, 44}));
    }

    // The old search ends, incomplete and under its own id, before the new one reports; none of
    // its hits are counted for the new one. The book is long enough that the old search cannot
    // have read it to the end before the new one starts.
    void aNewSearchStopsTheOldOne() {
        const QString path = dir.filePath(u"stopped.pdf"_s);
        QStringList pages;
        for (int i = 1; i <= 80; ++i)
            pages << (i == 40 ? u"garuda dan kancil\n"_s : u"garuda\n"_s) + fillerPage(i);
        QVERIFY(writeTestPdf(path, pages));
        BookSearchEngine engine;
        engine.setDocument(path);
        QSignalSpy finished(&engine, &BookSearchEngine::finished);
        qsizetype oldHits = 0;
        quint64 old = 0;
        connect(&engine, &BookSearchEngine::hitsFound, &engine,
                [&](quint64 id, const QList<TextHit> &hits) {
                    if (id == old)
                        oldHits += hits.size();
                });
        old = engine.search(u"garuda"_s);
        const Collected c = runSearch(engine, u"kancil"_s);
        QVERIFY(c.complete);
        QCOMPARE(c.hits.size(), 1);
        QCOMPARE(c.hits.first().page, 39);
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.at(0).at(0).toULongLong(), old);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(finished.at(1).at(0).toULongLong() != old);
        QCOMPARE(finished.at(1).at(1).toBool(), true);
        QVERIFY2(oldHits < 80, qPrintable(QString::number(oldHits)));
    }

    void unreadableFileEndsTheSearchIncomplete() {
        const QString path = dir.filePath(u"broken.pdf"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>not a book</html>");
        f.close();
        BookSearchEngine engine;
        engine.setDocument(path);
        const Collected c = runSearch(engine, u"book"_s);
        QVERIFY(!c.complete);
        QVERIFY(c.hits.isEmpty());
    }

    // The viewer's search: "1 / 4", next turns it to 2 / 4 and moves to that hit's page;
    // previous from the first wraps to the last; the highlights of a page mark the current hit.
    // The kept text comes back as it was written: the same matches at the same places, and
    // each page's own letters for reading out loud.
    void keptTextSurvivesARoundTrip() {
        const QString path = dir.filePath(u"round.pdf"_s);
        QVERIFY(writeTestPdf(path, knownPages()));
        const QString cache = BookFiles::textCachePath(path);
        const QStringList pages = knownPages() << QString() << u"  Dua\r\n\r\nSPASI  "_s;
        QVERIFY(BookTextCache::write(cache, path, preparedPages(pages)));
        const auto read = BookTextCache::read(cache, path);
        QVERIFY(read);
        QCOMPARE(read->size(), size_t(pages.size()));
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const PreparedText original(pages[p]);
            QCOMPARE(read->at(size_t(p))->flat(), original.flat());
            for (const QString &word : {u"garuda"_s, u"pelangi senja"_s, u"dua spasi"_s})
                QCOMPARE(TextMatcher(word).find(*read->at(size_t(p)), int(p)),
                         TextMatcher(word).find(pages[p], int(p)));
            QCOMPARE(BookTextCache::readPage(cache, path, int(p)).value().simplified(),
                     pages[p].simplified());
        }
        QCOMPARE(BookTextCache::readPage(cache, path, int(pages.size())), std::nullopt);
        QCOMPARE(BookTextCache::readPage(cache, path, -1), std::nullopt);

        // Damage in the text read out loud loses that text only.
        QFile file(cache);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() - 12));
        QVERIFY(file.putChar('#'));
        file.close();
        QVERIFY(BookTextCache::read(cache, path));
        QCOMPARE(BookTextCache::readPage(cache, path, 0), std::nullopt);
    }

    // A kept text that is cut short, damaged anywhere or made from another PDF is not used:
    // the search reads the PDF again, finds what is there and keeps a sound text again.
    void damagedKeptTextIsMadeAgain_data() {
        using Damage = std::function<void(QByteArray &)>;
        QTest::addColumn<Damage>("damage");
        QTest::newRow("empty") << Damage([](QByteArray &f) { f.clear(); });
        QTest::newRow("header only") << Damage([](QByteArray &f) { f.truncate(64); });
        QTest::newRow("cut short") << Damage([](QByteArray &f) { f.chop(f.size() / 3); });
        QTest::newRow("one byte more") << Damage([](QByteArray &f) { f.append('\0'); });
        QTest::newRow("page count") << Damage([](QByteArray &f) { f[12] = char(f[12] + 1); });
        QTest::newRow("huge page count") << Damage([](QByteArray &f) { f[14] = char(0x7f); });
        QTest::newRow("index") << Damage([](QByteArray &f) { f[64 + 8 * 2] = char(0x7f); });
        QTest::newRow("a letter") << Damage([](QByteArray &f) { f[f.size() / 2] ^= 0x20; });
        QTest::newRow("PDF stamp") << Damage([](QByteArray &f) { f[16] = char(f[16] ^ 1); });
        QTest::newRow("another format")
            << Damage([](QByteArray &f) { f.replace(0, 8, "TRVTEXT1"); });
    }
    void damagedKeptTextIsMadeAgain() {
        QFETCH(std::function<void(QByteArray &)>, damage);
        const QString path = dir.filePath(u"damaged.pdf"_s);
        QVERIFY(writeTestPdf(path, knownPages()));
        const QString cache = BookFiles::textCachePath(path);
        QStringList wrong(3, u"garuda garuda garuda garuda"_s);
        QVERIFY(BookTextCache::write(cache, path, preparedPages(wrong)));
        QFile file(cache);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        damage(bytes);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QCOMPARE(BookTextCache::read(cache, path), std::nullopt);

        BookSearchEngine engine;
        engine.setDocument(path);
        const Collected c = runSearch(engine, u"garuda"_s);
        QVERIFY(c.complete);
        QCOMPARE(c.hits.size(), 4);
        engine.waitForIdle();
        const auto again = BookTextCache::read(cache, path);
        QVERIFY(again);
        QCOMPARE(again->size(), size_t(3));
        QCOMPARE(BookTextCache::readPage(cache, path, 2).value(),
                 u"Sang kancil cerdik sekali di hutan garuda terbang tinggi"_s);
    }

    // The helpers give the very hits the application finds alone, streamed in page order, and
    // the kept text they leave serves later searches.
    void helpersFindWhatTheApplicationFinds_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("on many pages") << u"garuda"_s << 21;
        QTest::newRow("twice on one page") << u"kancil"_s << 2;
        QTest::newRow("over a line break") << u"pelangi senja"_s << 1;
        QTest::newRow("page numbers") << u"halaman 14"_s << 11;
        QTest::newRow("absent") << u"harimau"_s << 0;
    }
    void helpersFindWhatTheApplicationFinds() {
        QFETCH(QString, query);
        QFETCH(int, count);
        const QString path = dir.filePath(u"helped.pdf"_s);
        if (!QFile::exists(path))
            QVERIFY(writeTestPdf(path, helperBook()));
        QFile::remove(BookFiles::textCachePath(path));

        BookSearchEngine alone;
        alone.setHelperProgram({});
        alone.setDocument(path);
        const Collected here = runSearch(alone, query);
        QVERIFY(here.complete);
        QCOMPARE(here.hits.size(), count);
        QCOMPARE(alone.lastExtraction().helpersStarted, 0);
        alone.waitForIdle();
        QFile::remove(BookFiles::textCachePath(path));

        BookSearchEngine helped;
        helped.setHelperProgram(QStringLiteral(TORAVI_TEXT_HELPER));
        helped.setHelperCount(2);
        helped.setDocument(path);
        const Collected there = runSearch(helped, query);
        QVERIFY(there.complete);
        QCOMPARE(there.hits, here.hits);
        const auto e = helped.lastExtraction();
        QCOMPARE(e.helpersStarted, 2);
        QCOMPARE(e.helpersLost, 0);
        QVERIFY(e.pagesFromHelpers > 100);
        QCOMPARE(e.pagesFromHelpers + e.pagesInProcess, 150);
        helped.waitForIdle();
        QTRY_VERIFY(helpersAlive(QStringLiteral(TORAVI_TEXT_HELPER)).isEmpty());

        BookSearchEngine later;
        later.setDocument(path);
        QCOMPARE(runSearch(later, query).hits, here.hits);
    }

    // A helper that crashes, stalls, talks nonsense or cannot be started costs time, never
    // hits: its pages are read here and the search ends complete with every hit.
    void aFailingHelperIsReplaced_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("fault");
        const QString fake = QStringLiteral(TORAVI_FAKE_TEXT_HELPER);
        QTest::newRow("crashes at once") << fake << u"die:0"_s;
        QTest::newRow("crashes midway") << fake << u"die:30"_s;
        QTest::newRow("stalls") << fake << u"stall:20"_s;
        QTest::newRow("sends garbage") << fake << u"garbage:10"_s;
        QTest::newRow("answers another page") << fake << u"wrong:3"_s;
        QTest::newRow("is missing") << dir.filePath(u"no-such-helper"_s) << QString();
        QTest::newRow("is no program") << known << QString();
    }
    void aFailingHelperIsReplaced() {
        QFETCH(QString, program);
        QFETCH(QString, fault);
        const QString path = dir.filePath(u"faulty.pdf"_s);
        if (!QFile::exists(path))
            QVERIFY(writeTestPdf(path, helperBook()));
        QFile::remove(BookFiles::textCachePath(path));
        qputenv("TORAVI_FAKE_HELPER", fault.toUtf8());

        BookSearchEngine engine;
        engine.setHelperProgram(program);
        engine.setHelperCount(2);
        engine.setHelperSilenceLimit(300);
        engine.setDocument(path);
        const Collected c = runSearch(engine, u"garuda"_s);
        qunsetenv("TORAVI_FAKE_HELPER");
        QVERIFY(c.complete);
        QCOMPARE(c.hits.size(), 21);
        QList<int> pages;
        for (const auto &h : c.hits)
            pages << h.page;
        QVERIFY(std::is_sorted(pages.begin(), pages.end()));
        QCOMPARE(std::set<int>(pages.begin(), pages.end()).size(), size_t(21));
        const auto e = engine.lastExtraction();
        if (QFileInfo(program).isExecutable())
            QCOMPARE(e.helpersLost, 2);
        QCOMPARE(e.pagesFromHelpers + e.pagesInProcess, 150);
        engine.waitForIdle();
        QTRY_VERIFY(helpersAlive(program).isEmpty());
        // What was kept is whole and right.
        BookSearchEngine later;
        later.setDocument(path);
        QCOMPARE(runSearch(later, u"garuda"_s).hits, c.hits);
    }

    // A helper slow to start holds up neither the first pages nor the next ones: this process
    // reads on in page order until a helper answers. The hits are the same.
    void theFirstPagesDoNotWaitForHelpersToStart() {
        const QString path = dir.filePath(u"slow.pdf"_s);
        QVERIFY(writeTestPdf(path, helperBook()));
        const QString fake = QStringLiteral(TORAVI_FAKE_TEXT_HELPER);
        qputenv("TORAVI_FAKE_HELPER", "slow:3000");
        BookSearchEngine engine;
        engine.setHelperProgram(fake);
        engine.setHelperCount(2);
        engine.setDocument(path);
        const Collected c = runSearch(engine, u"garuda"_s);
        qunsetenv("TORAVI_FAKE_HELPER");
        QVERIFY(c.complete);
        QCOMPARE(c.hits.size(), 21);
        QCOMPARE(c.hits.first().page, 3);
        // The twelve first pages and the twenty-four read on while the helper started.
        const auto e = engine.lastExtraction();
        QCOMPARE(e.pagesInProcess, 36);
        QCOMPARE(e.helpersStarted, 2);
        QCOMPARE(e.helpersLost, 0);
        QCOMPARE(e.pagesFromHelpers, 150 - 36);
        engine.waitForIdle();
        QTRY_VERIFY(helpersAlive(fake).isEmpty());
    }

    // Cancelling ends the search incomplete at once, and its helpers with it.
    void cancelStopsTheHelpers() {
        const QString path = dir.filePath(u"cancelled.pdf"_s);
        QVERIFY(writeTestPdf(path, helperBook()));
        qputenv("TORAVI_FAKE_HELPER", "stall:2");
        BookSearchEngine engine;
        engine.setHelperProgram(QStringLiteral(TORAVI_FAKE_TEXT_HELPER));
        engine.setHelperCount(2);
        engine.setDocument(path);
        QSignalSpy finished(&engine, &BookSearchEngine::finished);
        engine.search(u"garuda"_s);
        QTRY_COMPARE(helpersAlive(QStringLiteral(TORAVI_FAKE_TEXT_HELPER)).size(), 2);
        engine.cancel();
        QTRY_COMPARE(finished.size(), 1);
        qunsetenv("TORAVI_FAKE_HELPER");
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        engine.waitForIdle();
        QVERIFY(helpersAlive(QStringLiteral(TORAVI_FAKE_TEXT_HELPER)).isEmpty());
        QVERIFY(!engine.hasWholeText());
        QVERIFY(!QFile::exists(BookFiles::textCachePath(path)));
    }

    void viewerSearchNavigatesBetweenMatches() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known));
        QSignalSpy pageChanged(&viewer, &PdfViewerController::pageChanged);
        PdfTextSearchResult *result = viewer.searchText(u"garuda"_s);
        QTRY_VERIFY(result->isSearchCompleted());
        QCOMPARE(result->totalInstanceCount(), 4);
        QCOMPARE(result->currentInstanceIndex(), 1);
        QCOMPARE(viewer.currentPage(), 1);

        QVariantList marks = viewer.highlightsFor(1);
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0].toMap().value(u"current"_s).toBool(), true);
        QCOMPARE(marks[1].toMap().value(u"current"_s).toBool(), false);
        const QVariantMap r = marks[0].toMap();
        QVERIFY(r.value(u"width"_s).toDouble() > 0 && r.value(u"width"_s).toDouble() < 1);
        QVERIFY(r.value(u"x"_s).toDouble() >= 0 && r.value(u"y"_s).toDouble() >= 0);

        result->nextInstance();
        QCOMPARE(result->currentInstanceIndex(), 2);
        QCOMPARE(viewer.currentPage(), 1);
        result->nextInstance();
        QCOMPARE(result->currentInstanceIndex(), 3);
        QCOMPARE(viewer.currentPage(), 2);
        QCOMPARE(pageChanged.size(), 1);
        QCOMPARE(pageChanged.first().at(0).toInt(), 2);
        QCOMPARE(viewer.highlightsFor(1).first().toMap().value(u"current"_s).toBool(), false);

        result->previousInstance();
        result->previousInstance();
        result->previousInstance();
        QCOMPARE(result->currentInstanceIndex(), 4);
        QCOMPARE(viewer.currentPage(), 3);

        result->clear();
        QTRY_VERIFY(!viewer.searchResult());
        QVERIFY(viewer.highlightsFor(3).isEmpty());
    }

    void viewerKeepsPagesWithinTheBook() {
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known));
        QSignalSpy pageChanged(&viewer, &PdfViewerController::pageChanged);
        viewer.jumpToPage(99);
        QCOMPARE(viewer.currentPage(), 3);
        viewer.nextPage();
        viewer.jumpToPage(3);
        QCOMPARE(pageChanged.size(), 1);
        viewer.jumpToPage(-4);
        QCOMPARE(viewer.currentPage(), 1);
        QCOMPARE(pageChanged.size(), 2);
    }

    // Turning through a long book keeps a handful of pages, never all of them, and the page on
    // screen is rendered first at the size the view asks for.
    void pageCacheStaysSmall() {
        const QString path = dir.filePath(u"turns.pdf"_s);
        QVERIFY(writeTestPdf(path, fillerPages(40)));
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(path));
        viewer.setViewport(400, 600, 2.0);
        const QSize wanted = viewer.pixelSizeFor(1);
        QVERIFY(wanted.height() > 600 && wanted.height() <= 1200);
        PageCache *cache = viewer.pageCache();
        QTRY_VERIFY(!cache->image(0, wanted).isNull());
        QCOMPARE(cache->image(0, wanted).size(), wanted);
        for (int p = 2; p <= 40; ++p) {
            viewer.jumpToPage(p);
            QTRY_VERIFY(!cache->image(p - 1, viewer.pixelSizeFor(p)).isNull());
            QVERIFY(cache->cachedPages() <= PageCache::kMaxPages);
        }
        QVERIFY(cache->cachedBytes() <= PageCache::kMaxBytes);
        // The next page was rendered ahead of the turn.
        QTRY_VERIFY(!cache->image(38, viewer.pixelSizeFor(39)).isNull());
        QVERIFY(cache->image(0, wanted).isNull());
    }

    void idsThatWouldLeaveTheFolderGetNoPath_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << u"b-12_ab.CD"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot dot") << u".."_s << false;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("climbs") << u"../../etc/passwd"_s << false;
        QTest::newRow("backslash") << u"..\\x"_s << false;
        QTest::newRow("drive") << u"C:x"_s << false;
        QTest::newRow("control character") << u"a\nb"_s << false;
        QTest::newRow("absolute") << u"/tmp/x"_s << false;
    }
    void idsThatWouldLeaveTheFolderGetNoPath() {
        QFETCH(QString, id);
        QFETCH(bool, safe);
        QCOMPARE(BookFiles::isSafeId(id), safe);
        const QString path = BookFiles::pdfPath(dir.path(), id);
        QCOMPARE(path.isEmpty(), !safe);
        if (safe)
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }

    // Names Windows gives to a device, or that another file of the folder already has (a
    // sample, a text cache, a collection cover), and names Windows cannot keep as given.
    void idsThatNameADeviceOrAnotherFileGetNoPath_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("safe");
        QTest::newRow("NUL") << u"NUL"_s << false;
        QTest::newRow("con, any case") << u"con"_s << false;
        QTest::newRow("device with an extension") << u"nul.txt"_s << false;
        QTest::newRow("device, spaces before the dot") << u"AUX  .b"_s << false;
        QTest::newRow("PRN") << u"Prn"_s << false;
        QTest::newRow("COM1") << u"COM1"_s << false;
        QTest::newRow("com9 with a dot") << u"com9.x"_s << false;
        QTest::newRow("LPT1") << u"lpt1"_s << false;
        QTest::newRow("COM superscript") << u"COM\u00B9"_s << false;
        QTest::newRow("console input") << u"CONIN$"_s << false;
        QTest::newRow("longer name starting like a device") << u"CONSOLE"_s << true;
        QTest::newRow("COM10") << u"COM10"_s << true;
        QTest::newRow("NULL") << u"NULL"_s << true;
        QTest::newRow("device name inside") << u"b-NUL"_s << true;
        QTest::newRow("a sample's name") << u"b1.sample"_s << false;
        QTest::newRow("a sample's name, capitals") << u"b1.SAMPLE"_s << false;
        QTest::newRow("a PDF's name") << u"b1.pdf"_s << false;
        QTest::newRow("a text cache's name") << u"b1.pdf.text"_s << false;
        QTest::newRow("a collection cover's name") << u"b1.png"_s << false;
        QTest::newRow("sample in the middle") << u"b1.sample.v2"_s << true;
        QTest::newRow("trailing dot") << u"b1."_s << false;
        QTest::newRow("trailing space") << u"b1 "_s << false;
        QTest::newRow("question mark") << u"b?1"_s << false;
        QTest::newRow("star") << u"b*"_s << false;
        QTest::newRow("quote") << u"b\"1"_s << false;
        QTest::newRow("pipe") << u"b|1"_s << false;
        QTest::newRow("angle") << u"b<1>"_s << false;
    }
    void idsThatNameADeviceOrAnotherFileGetNoPath() {
        QFETCH(QString, id);
        QFETCH(bool, safe);
        QCOMPARE(BookFiles::isSafeId(id), safe);
        QCOMPARE(BookFiles::pdfPath(u"/c"_s, id).isEmpty(), !safe);
        QCOMPARE(BookFiles::pdfPath(u"/c"_s, id, true).isEmpty(), !safe);
        QCOMPARE(BookFiles::coverPath(u"/c"_s, id).isEmpty(), !safe);
    }

    // Every safe id's files are its own: no two books share a file, whatever their ids.
    void noTwoSafeIdsShareAFile() {
        const QStringList ids = {u"b1"_s,           u"b1.sample"_s,  u"b1.pdf"_s,
                                 u"b1.pdf.text"_s,  u"b1.png"_s,     u"b1.x"_s,
                                 u"b1.sample.v2"_s, u"b1.sample."_s, u"nul"_s};
        QHash<QString, QString> owner;
        for (const QString &id : ids) {
            if (!BookFiles::isSafeId(id))
                continue;
            const QString pdf = BookFiles::pdfPath(u"/c"_s, id);
            const QStringList files = {
                pdf, BookFiles::pdfPath(u"/c"_s, id, true), BookFiles::textCachePath(pdf),
                BookFiles::coverPath(u"/c"_s, id), u"/c/"_s + id + u".png"_s};
            for (const QString &file : files) {
                // Windows does not tell names apart by case.
                const QString key = file.toLower();
                QVERIFY2(!owner.contains(key) || owner.value(key) == id.toLower(),
                         qPrintable(id + u" and "_s + owner.value(key) + u" share "_s + file));
                owner.insert(key, id.toLower());
            }
        }
    }

    void pdfSizeLimitFollowsThePageCount_data() {
        QTest::addColumn<std::optional<qint64>>("pages");
        QTest::addColumn<qint64>("limit");
        constexpr qint64 MiB = 1024 * 1024;
        QTest::newRow("unknown") << std::optional<qint64>() << 512 * MiB;
        QTest::newRow("zero pages") << std::optional<qint64>(0) << 512 * MiB;
        QTest::newRow("negative") << std::optional<qint64>(-4) << 512 * MiB;
        QTest::newRow("one page") << std::optional<qint64>(1) << 18 * MiB;
        QTest::newRow("a hundred pages") << std::optional<qint64>(100) << 216 * MiB;
        QTest::newRow("up to the cap") << std::optional<qint64>(248) << 512 * MiB;
        QTest::newRow("past the cap") << std::optional<qint64>(249) << 512 * MiB;
        QTest::newRow("absurd") << std::optional<qint64>(std::numeric_limits<qint64>::max())
                                << 512 * MiB;
    }
    void pdfSizeLimitFollowsThePageCount() {
        QFETCH(std::optional<qint64>, pages);
        QFETCH(qint64, limit);
        QCOMPARE(BookFiles::pdfByteLimit(pages), limit);
        QCOMPARE(BookFiles::pdfBounds(pages).maxBytes, limit);
        QVERIFY(BookFiles::pdfBounds(pages).deadline.count() > 0);
    }

    void sampleIsKeptApart() {
        QCOMPARE(BookFiles::pdfPath(u"/c"_s, u"b1"_s), u"/c/b1.pdf"_s);
        QCOMPARE(BookFiles::pdfPath(u"/c"_s, u"b1"_s, true), u"/c/b1.sample.pdf"_s);
    }

    // A download or a text cache cut off by a kill leaves its temporary file; the next start
    // removes those and nothing else.
    void leftoversOfUnfinishedWritesGo() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList kept{u"b1"_s,           u"b1.pdf"_s,
                               u"b1.pdf.text"_s,  u"b1.sample.pdf"_s,
                               u"notes.Ab12Cd"_s, u"b2.pdf.Ab12C"_s};
        const QStringList gone{u"b1.pdf.Ab12Cd"_s, u"b1.sample.pdf.xY9zQw"_s,
                               u"b1.pdf.text.Qw12Er"_s};
        for (const QString &name : kept + gone) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QCOMPARE(BookFiles::removeDownloadLeftovers(dir.path()), gone.size());
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(BookFiles::removeDownloadLeftovers(QString()), 0);
    }

    // The check off the UI thread hands its document over; the viewer shows it as it is
    // instead of loading the file a second time.
    void theViewerShowsTheCheckedDocument() {
        QThread *ui = QThread::currentThread();
        QFuture<BookFiles::PdfCheck> future = QtConcurrent::run(&BookFiles::checkPdf, known, ui);
        const BookFiles::PdfCheck check = future.result();
        QVERIFY(check.ok);
        QVERIFY(check.document);
        QCOMPARE(check.document->thread(), ui);
        PdfViewerController viewer;
        QVERIFY(viewer.setSource(known, check.document));
        QCOMPARE(viewer.document(), check.document.get());
        QCOMPARE(viewer.pageCount(), 3);
        QVERIFY(viewer.pagePointSize(1).isValid());

        // A check without a thread to keep it for keeps nothing; the viewer then loads itself.
        QVERIFY(!BookFiles::checkPdf(known).document);
        QVERIFY(viewer.setSource(known, nullptr));
        QVERIFY(viewer.document() != check.document.get());
        QCOMPARE(viewer.pageCount(), 3);
    }

    // A book opens (its printed page numbers are read) while another book's pages are drawn
    // and its text read ahead on other threads, as when a reader opens beside a search or a
    // second reader: the numbers are right and both go on to the end.
    void pageNumbersAreReadBesideOtherBooksAtWork() {
        const QString labelled = dir.filePath(u"labelled.pdf"_s);
        QVERIFY(writeOutlinedPdf(labelled, 60, {}, "0 << /S /r >> 4 << /S /D >>"));
        const QString busy = dir.filePath(u"busy.pdf"_s);
        QVERIFY(writeTestPdf(busy, fillerPages(200)));

        BookSearchEngine readingAhead;
        readingAhead.setDocument(busy);
        readingAhead.warmUp();
        PageCache drawing;
        drawing.setDocument(busy, 200);
        int drawn = 0;
        connect(&drawing, &PageCache::lowPriorityReady, this, [&drawn] { ++drawn; });
        for (int page = 0; page < 200; ++page)
            drawing.requestLowPriority(page, QSize(120, 170));

        PdfViewerController viewer;
        int opened = 0;
        while (opened < 20 || !readingAhead.hasWholeText() || drawn < 200) {
            QVERIFY(viewer.setSource(labelled));
            QCOMPARE(viewer.pageLabel(1), u"i"_s);
            QCOMPARE(viewer.pageLabel(60), u"56"_s);
            ++opened;
            QCoreApplication::processEvents();
            QVERIFY2(opened < 5000, "the other book's work does not end");
        }
    }

    void onlyRealPdfsPassTheCheck() {
        QVERIFY(BookFiles::checkPdf(known).ok);
        QCOMPARE(BookFiles::checkPdf(known).pageCount, 3);
        const QString fake = dir.filePath(u"fake.pdf"_s);
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\nthis is not really a pdf");
        f.close();
        QVERIFY(!BookFiles::checkPdf(fake).ok);
        QVERIFY(!BookFiles::checkPdf(dir.filePath(u"missing.pdf"_s)).ok);
    }
};

QTEST_MAIN(TestReaderEngine)
#include "tst_reader_engine.moc"
