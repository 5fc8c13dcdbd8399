// The cover cache against a loopback peer: one request per cover however many cards ask, a
// bounded number on the wire, failures that leave nothing on disk, covers on disk used without a
// request, ids that cannot steer a path, and cards or the cache going away mid-request.
#include "api/api_client.h"
#include "api/api_path.h"
#include "script_server.h"
#include "shared/cover_cache.h"
#include "shared/cover_source.h"
#include "solid_png.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Reply = ScriptServer::Reply;

namespace {

// Solid 12x18 PNG. aCoverPastTheSizeBoundIsRefused sets its bound one byte under
// png(Qt::red).size(), so the red reply it serves is exactly one byte too large.
QByteArray png(QColor colour) {
    return solidPng(colour, QSize(12, 18));
}

// A 200 image/png reply that the peer holds back delayMs before answering. With the default of 0
// it answers at once.
Reply pngReply(QColor colour, int delayMs = 0) {
    return Reply::text(200, png(colour), "image/png").delayed(delayMs);
}

// The service path the cache is expected to request for an id: the id's UTF-8 bytes appended
// unescaped, so "b1" gives "/asset/public/b1". It is unrelated to cache->pathOf, which gives the
// file on disk.
QByteArray pathOf(const QString &id) {
    return "/asset/public/" + id.toUtf8();
}

} // namespace

// Each test gets a fresh peer, folder, client and cache from init() and loses them in cleanup(),
// so no requests, files or refusals carry over between tests or data rows.
class TestCoverCache : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptServer> server;
    // Held by pointer so init() can rebuild them per test and tests can drop one early: the peer
    // to go offline, the cache to vanish mid-request.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<CoverCache> cache;

    // The cache's folder inside the temporary directory. Nothing here creates it;
    // aCoverOnDiskNeedsNoRequestAlsoOffline and oldFilesAreTrimmedWhenTheCacheOpens make it
    // themselves with mkpath.
    QString folder() const { return dir->filePath(u"covers"_s); }
    // Everything in the cache's folder.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    // The base URL is pointed at the new peer before the client and cache are made. setInstance is
    // what lets the CoverSource objects in each test reach this cache.
    void init() {
        server = std::make_unique<ScriptServer>();
        APIPath::setBaseUrl(server->url());
        dir = std::make_unique<QTemporaryDir>();
        client = std::make_unique<APIClient>();
        cache = std::make_unique<CoverCache>(folder(), client.get());
        CoverCache::setInstance(cache.get());
    }
    // Teardown runs in reverse. The shared instance is cleared before the cache is destroyed so it
    // never points at a dead object, and the temporary folder goes last.
    void cleanup() {
        CoverCache::setInstance(nullptr);
        cache.reset();
        client.reset();
        server.reset();
        dir.reset();
    }

    void aCoverIsFetchedOnceAndKeptUnderAHashedName() {
        const QByteArray bytes = png(Qt::red);
        // The 100 ms delay keeps the single request open while all three sources ask, so the
        // second and third must join the first rather than start their own.
        server->on(pathOf(u"b1"_s), Reply::text(200, bytes, "image/png").delayed(100));
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        CoverSource first, second, third;
        for (CoverSource *s : {&first, &second, &third}) {
            s->setSampulId(u"b1"_s);
            QCOMPARE(s->status(), CoverSource::Loading);
            QVERIFY(s->url().isEmpty());
        }
        // The settled arguments are the id and whether the fetch succeeded.
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(settled.first().at(0).toString(), u"b1"_s);
        QVERIFY(settled.first().at(1).toBool());
        QCOMPARE(server->requestsTo(pathOf(u"b1"_s)).size(), 1);
        // No bearer header: the asset is public and the cache's client has no interceptor.
        QVERIFY(!server->requests().first().hasHeader("Authorization"));

        // The kept file is named by 64 hex digits plus ".cover" and is the folder's only entry, so
        // no partial or temporary file is left beside it.
        const QUrl url = cache->cachedUrl(u"b1"_s);
        QVERIFY(url.isLocalFile());
        for (CoverSource *s : {&first, &second, &third}) {
            QCOMPARE(s->status(), CoverSource::Ready);
            QCOMPARE(s->url(), url);
        }
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(folder()).absolutePath());
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}\\.cover$"_s)
                    .match(QFileInfo(file).fileName())
                    .hasMatch());
        QCOMPARE(files(), QStringList{QFileInfo(file).fileName()});

        // A card made later gets the file at once, without asking the service.
        CoverSource later;
        // Ready without waiting: a cover already on disk is handed out synchronously and no second
        // request is made.
        later.setSampulId(u"b1"_s);
        QCOMPARE(later.status(), CoverSource::Ready);
        QCOMPARE(later.url(), url);
        QCOMPARE(server->requests().size(), 1);
    }

    void aCoverOnDiskNeedsNoRequestAlsoOffline() {
        QVERIFY(QDir().mkpath(folder()));
        // The file is written where cache->pathOf says, before any request. Resetting the peer
        // means any fetch would fail, so Ready here proves the disk copy alone was used.
        QFile file(cache->pathOf(u"b7"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(Qt::blue));
        file.close();
        server.reset(); // nothing answers any more
        CoverSource source;
        source.setSampulId(u"b7"_s);
        QCOMPARE(source.status(), CoverSource::Ready);
        QCOMPARE(source.url(), QUrl::fromLocalFile(file.fileName()));
        QCOMPARE(cache->inFlight(), 0);
        QCOMPARE(cache->queued(), 0);
    }

    void requestsAreBoundedAndWaitInOrder() {
        for (int i = 0; i < 10; ++i)
            server->on(pathOf(u"b%1"_s.arg(i)), pngReply(QColor(i * 20, 0, 0), 50));
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        int most = 0;
        connect(server.get(), &ScriptServer::requestReceived, this,
                [&] { most = std::max(most, cache->inFlight()); });
        for (int i = 0; i < 10; ++i)
            cache->want(u"b%1"_s.arg(i));
        // Right after ten want calls, kMaxInFlight are on the wire and the rest wait.
        QCOMPARE(cache->inFlight(), CoverCache::kMaxInFlight);
        QCOMPARE(cache->queued(), 10 - CoverCache::kMaxInFlight);
        QTRY_COMPARE(settled.size(), 10);
        QVERIFY(most <= CoverCache::kMaxInFlight);
        QCOMPARE(server->requests().size(), 10);
        for (int i = 0; i < 10; ++i) {
            // Requests reach the peer in the order the covers were asked for, so the waiting line
            // is first in, first out.
            QCOMPARE(server->requests().at(i).path, pathOf(u"b%1"_s.arg(i)));
            QVERIFY(!cache->cachedUrl(u"b%1"_s.arg(i)).isEmpty());
        }
    }

    void aCoverNobodyWantsAnyMoreIsNotFetched() {
        for (int i = 0; i < 6; ++i)
            server->on(pathOf(u"b%1"_s.arg(i)), pngReply(Qt::green, 80));
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        {
            // Cards scrolled past before their covers' turn.
            std::vector<std::unique_ptr<CoverSource>> cards;
            for (int i = 0; i < 6; ++i) {
                cards.push_back(std::make_unique<CoverSource>());
                cards.back()->setSampulId(u"b%1"_s.arg(i));
            }
            QCOMPARE(cache->queued(), 2);
        }
        // Destroying the cards empties the queue at once. The four already sent still finish and
        // are stored, while b4 and b5 are never requested.
        QCOMPARE(cache->queued(), 0);
        // The four on the wire finish, and their covers are kept for the next time.
        QTRY_COMPARE(settled.size(), 4);
        QCOMPARE(server->requests().size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY(!cache->cachedUrl(u"b%1"_s.arg(i)).isEmpty());
        QVERIFY(cache->cachedUrl(u"b5"_s).isEmpty());
    }

    void aFailedCoverLeavesNothingOnDisk_data() {
        QTest::addColumn<Reply>("reply");
        // refused is true for answers the service actually gave (error status, a page that is not
        // a picture, an empty body); the cache remembers those in hasFailed. It is false for
        // connection faults, dropped or cut short, which may pass.
        QTest::addColumn<bool>("refused");
        QTest::newRow("not found")
            << Reply::json(404, {{"message", "Asset tidak ditemukan"}}) << true;
        QTest::newRow("server error") << Reply::json(500, {{"message", "x"}}) << true;
        QTest::newRow("not a picture")
            << Reply::text(200, "<html>Server busy</html>", "text/html") << true;
        QTest::newRow("empty body") << Reply::text(200, "", "image/png") << true;
        QTest::newRow("dropped") << Reply::text(200, png(Qt::red)).endingWith(Reply::Ending::Drop)
                                 << false;
        QTest::newRow("cut short")
            << Reply::text(200, png(Qt::red)).endingWith(Reply::Ending::CutShort) << false;
    }
    void aFailedCoverLeavesNothingOnDisk() {
        QFETCH(Reply, reply);
        QFETCH(bool, refused);
        server->on(pathOf(u"b1"_s), reply);
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        CoverSource source;
        source.setSampulId(u"b1"_s);
        // Any failure settles with false, reports Error, hands out no URL and leaves the folder
        // empty.
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(!settled.first().at(1).toBool());
        QCOMPARE(source.status(), CoverSource::Error);
        QVERIFY(source.url().isEmpty());
        QVERIFY(cache->cachedUrl(u"b1"_s).isEmpty());
        QCOMPARE(files(), QStringList());
        QCOMPARE(cache->hasFailed(u"b1"_s), refused);

        // The next card asks again only when the failure may pass (the connection).
        server->on(pathOf(u"b1"_s), pngReply(Qt::red));
        const auto asked = server->requests().size();
        CoverSource next;
        next.setSampulId(u"b1"_s);
        // A refused id fails at once for the next card without touching the peer. A connection
        // failure lets the next card ask again and load.
        if (refused) {
            QCOMPARE(next.status(), CoverSource::Error);
            QCOMPARE(server->requests().size(), asked);
        } else {
            QTRY_COMPARE(next.status(), CoverSource::Ready);
            QCOMPARE(server->requests().size(), asked + 1);
        }
    }

    void noIdNamesAFileOutsideTheFolder_data() {
        QTest::addColumn<QString>("id");
        // Traversal, absolute paths, both separators, a drive prefix, control characters including
        // NUL, URL query and fragment characters, and a 5000-character id.
        QTest::newRow("parent") << u"../../outside"_s;
        QTest::newRow("dots") << u".."_s;
        QTest::newRow("absolute") << u"/tmp/outside"_s;
        QTest::newRow("backslash") << u"..\\..\\outside"_s;
        QTest::newRow("drive") << u"C:outside"_s;
        QTest::newRow("control") << u"a\nb\u0000c"_s;
        QTest::newRow("query") << u"x?y#z"_s;
        QTest::newRow("long") << QString(5000, u'x');
    }
    void noIdNamesAFileOutsideTheFolder() {
        QFETCH(QString, id);
        // Every path is answered with a picture, so whether the fetch succeeds depends only on how
        // the id travels in the request, not on the peer.
        server->setFallback([](const ScriptServer::Request &) { return pngReply(Qt::red); });
        // Whatever the id, the target lies directly in the folder under a 64-hex-digit ".cover"
        // name.
        const QFileInfo target(cache->pathOf(id));
        QCOMPARE(target.absolutePath(), QDir(folder()).absolutePath());
        QVERIFY(
            QRegularExpression(u"^[0-9a-f]{64}\\.cover$"_s).match(target.fileName()).hasMatch());
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        CoverSource source;
        source.setSampulId(id);
        QTRY_COMPARE(settled.size(), 1);
        // Whatever was asked and answered, only the hashed name holds it.
        const QStringList stored = files();
        QVERIFY(stored.isEmpty() || stored == QStringList{target.fileName()});
        // Nothing appears in the temporary directory beside the covers folder.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"covers"_s});
    }

    // A card that changes its book while the first cover loads shows the second book's cover,
    // whichever answer comes first.
    void aCardShowsTheCoverOfItsCurrentBook_data() {
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondDelay");
        // The rows swap which answer arrives first: the stale one last, or the stale one first.
        QTest::newRow("old answer last") << 400 << 20;
        QTest::newRow("old answer first") << 150 << 400;
    }
    void aCardShowsTheCoverOfItsCurrentBook() {
        QFETCH(int, firstDelay);
        QFETCH(int, secondDelay);
        server->on(pathOf(u"old"_s), pngReply(Qt::red, firstDelay));
        server->on(pathOf(u"new"_s), pngReply(Qt::blue, secondDelay));
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        CoverSource source;
        QSignalSpy urls(&source, &CoverSource::urlChanged);
        source.setSampulId(u"old"_s);
        // The switch is made only once the old request is on the wire, so it lands mid-request.
        QTRY_COMPARE(server->requests().size(), 1);
        source.setSampulId(u"new"_s);
        QCOMPARE(source.status(), CoverSource::Loading);
        // Both fetches settle. The old one is still completed in the cache, but the card ignores
        // it.
        QTRY_COMPARE(settled.size(), 2);
        QCOMPARE(source.status(), CoverSource::Ready);
        QCOMPARE(source.url(), cache->cachedUrl(u"new"_s));
        // The old cover was never handed out.
        QCOMPARE(urls.size(), 1);
    }

    // Pictures known by address: only the service's public assets go through the cache.
    void anAddressIsCachedOnlyWhenItIsAPublicAsset_data() {
        QTest::addColumn<QString>("address");  // "<base>" stands for the service's address
        QTest::addColumn<QString>("cachedId"); // empty: handed on as it is
        QTest::newRow("public asset") << u"<base>/asset/public/logo-1"_s << u"logo-1"_s;
        QTest::newRow("picture of the application")
            << u"qrc:/assets/icons/ui/image.svg"_s << QString();
        QTest::newRow("local file") << u"file:///tmp/banner.png"_s << QString();
        QTest::newRow("asset that needs a sign-in") << u"<base>/asset/logo-1"_s << QString();
        QTest::newRow("another host") << u"http://203.0.113.9/asset/public/logo-1"_s << QString();
        QTest::newRow("lookalike path") << u"<base>/asset/publicity/logo-1"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    void anAddressIsCachedOnlyWhenItIsAPublicAsset() {
        QFETCH(QString, address);
        QFETCH(QString, cachedId);
        server->setFallback([](const ScriptServer::Request &) { return pngReply(Qt::green); });
        // "<base>" is replaced with the peer's own URL, so only the first and last rows' hosts and
        // prefixes match the service.
        const QUrl url(QString(address).replace(u"<base>"_s, server->url()));
        CoverSource source;
        source.setAddress(url);
        // Addresses that are not public assets pass straight through: empty gives Null, anything
        // else is Ready at once, and nothing is queued, sent or requested.
        if (cachedId.isEmpty()) {
            QCOMPARE(source.url(), url);
            QCOMPARE(source.status(), url.isEmpty() ? CoverSource::Null : CoverSource::Ready);
            QCOMPARE(cache->inFlight() + cache->queued(), 0);
            QVERIFY(server->requests().isEmpty());
            return;
        }
        // A public asset is cached under the path after "/asset/public/", here "logo-1". Its URL
        // stays empty until the file is stored.
        QVERIFY(source.url().isEmpty());
        QTRY_COMPARE(source.status(), CoverSource::Ready);
        QCOMPARE(source.url(), cache->cachedUrl(cachedId));
        QCOMPARE(server->requestsTo(pathOf(cachedId)).size(), 1);

        // Moving to an address that is no asset lets go of the cache at once.
        const QUrl local(u"qrc:/assets/icons/ui/image.svg"_s);
        // Switching to an address that is not an asset takes effect synchronously, with no
        // waiting.
        source.setAddress(local);
        QCOMPARE(source.url(), local);
    }

    // A peer that keeps a cover coming (or never ends it) holds its slot until the deadline, not
    // until the client's stall timer: the covers queued behind it still come. Such a cover may be
    // asked for again; the service's answer is not taken as a refusal.
    void aSlowCoverFreesItsSlotAtItsDeadline() {
        // The second bound is the per-cover deadline of 300 ms.
        cache->setBounds({0, std::chrono::milliseconds(300)});
        std::vector<std::unique_ptr<CoverSource>> slow;
        // Every slot is filled with a reply that never finishes, so "fast" must wait in the queue.
        for (int i = 0; i < CoverCache::kMaxInFlight; ++i) {
            const QString id = u"slow"_s + QString::number(i);
            server->on(pathOf(id), pngReply(Qt::gray).endingWith(Reply::Ending::Stall));
            slow.push_back(std::make_unique<CoverSource>());
            slow.back()->setSampulId(id);
        }
        server->on(pathOf(u"fast"_s), pngReply(Qt::green));
        CoverSource fast;
        fast.setSampulId(u"fast"_s);
        QCOMPARE(cache->queued(), 1);
        // "fast" can only become Ready after the stalled covers give up their slots at the
        // deadline. Those end in Error but are not marked failed, so they may be asked for again.
        QTRY_COMPARE(fast.status(), CoverSource::Ready);
        for (const auto &s : slow) {
            QCOMPARE(s->status(), CoverSource::Error);
            QVERIFY(!cache->hasFailed(s->sampulId()));
        }
        // The stalled transfers leave nothing on disk; only the fast cover's file is kept.
        QTRY_COMPARE(cache->inFlight(), 0);
        QCOMPARE(files(), QStringList{QFileInfo(cache->pathOf(u"fast"_s)).fileName()});
    }

    // A cover past the size bound is refused for the run and leaves nothing on disk.
    void aCoverPastTheSizeBoundIsRefused_data() {
        QTest::addColumn<Reply>("answer");
        QTest::newRow("sends more") << pngReply(Qt::red);
        // Only eight bytes are sent, but the automatic Content-Length is turned off and a huge one
        // is announced instead, so the size bound must be applied to the header as well as to the
        // bytes received.
        Reply announced = Reply::text(200, png(Qt::red).left(8), "image/png");
        announced.sendContentLength = false;
        announced.headers = {{"Content-Length", "99999999999"}};
        QTest::newRow("announces more") << announced;
    }
    void aCoverPastTheSizeBoundIsRefused() {
        QFETCH(Reply, answer);
        cache->setBounds({png(Qt::red).size() - 1, std::chrono::milliseconds(0)});
        server->on(pathOf(u"big"_s), answer);
        CoverSource source;
        source.setSampulId(u"big"_s);
        // A cover past the bound is refused for the run: hasFailed is set, so later cards will not
        // ask again.
        QTRY_COMPARE(source.status(), CoverSource::Error);
        QVERIFY(cache->hasFailed(u"big"_s));
        // Polled rather than checked once, since the aborted transfer may release its slot a
        // little after the Error is reported.
        QTRY_COMPARE(cache->inFlight(), 0);
        QCOMPARE(files(), QStringList());
    }

    void theCacheGoesAwayMidRequest() {
        // b1 never finishes and holds a slot while b2 completes and is stored.
        server->on(pathOf(u"b1"_s), pngReply(Qt::red).endingWith(Reply::Ending::Stall));
        server->on(pathOf(u"b2"_s), pngReply(Qt::red));
        // The stored name is taken now, because pathOf needs the cache that is about to be
        // destroyed.
        const QString kept = QFileInfo(cache->pathOf(u"b2"_s)).fileName();
        CoverSource source;
        source.setSampulId(u"b1"_s);
        cache->want(u"b2"_s);
        QTRY_COMPARE(server->requests().size(), 2);
        QTRY_VERIFY(!cache->cachedUrl(u"b2"_s).isEmpty());
        QCOMPARE(cache->inFlight(), 1);
        cache.reset();
        // The card lets go of a cache that is gone; the cut transfer leaves nothing behind.
        source.setSampulId(QString());
        QCOMPARE(source.status(), CoverSource::Null);
        QCOMPARE(files(), QStringList{kept});
        // The client is still usable.
        server->on(pathOf(u"b3"_s), pngReply(Qt::red));
        // A new cache on the same folder and client fetches successfully, so destroying the old
        // one left the client working.
        CoverCache again(folder(), client.get());
        QSignalSpy settled(&again, &CoverCache::settled);
        again.want(u"b3"_s);
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(settled.first().at(1).toBool());
    }

    void aCardGoesAwayMidRequest() {
        server->on(pathOf(u"b1"_s), pngReply(Qt::red, 100));
        QSignalSpy settled(cache.get(), &CoverCache::settled);
        auto source = std::make_unique<CoverSource>();
        source->setSampulId(u"b1"_s);
        QTRY_COMPARE(server->requests().size(), 1);
        // The only card goes away while its request is open. The fetch still completes and the
        // cover is kept for later.
        source.reset();
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(!cache->cachedUrl(u"b1"_s).isEmpty());
    }

    void oldFilesAreTrimmedWhenTheCacheOpens() {
        // The cache is dropped first so a new one opens on the prepared folder.
        cache.reset();
        QVERIFY(QDir().mkpath(folder()));
        // Writes a one-byte file whose modification time is ageSeconds in the past.
        const auto write = [&](const QString &name, int ageSeconds) {
            QFile f(QDir(folder()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                          QFileDevice::FileModificationTime);
        };
        for (int i = 0; i < CoverCache::kMaxFiles + 3; ++i)
            write(u"%1.cover"_s.arg(i, 64, 10, QLatin1Char('0')), i);
        write(u"left.cover.part"_s, 0);
        write(u"other.png"_s, 99999); // not the cache's
        cache = std::make_unique<CoverCache>(folder(), client.get());
        const QStringList left = files();
        // kMaxFiles covers plus other.png. The three oldest covers and the leftover ".part" are
        // deleted, while the file without the cache's suffix is kept.
        QCOMPARE(left.size(), CoverCache::kMaxFiles + 1);
        QVERIFY(left.contains(u"other.png"_s));
        QVERIFY(!left.contains(u"left.cover.part"_s));
        // The oldest went.
        QVERIFY(!left.contains(u"%1.cover"_s.arg(CoverCache::kMaxFiles, 64, 10, QLatin1Char('0'))));
        QVERIFY(left.contains(u"%1.cover"_s.arg(0, 64, 10, QLatin1Char('0'))));
    }
};

QTEST_MAIN(TestCoverCache)
#include "tst_cover_cache.moc"
