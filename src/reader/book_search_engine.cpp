#include "reader/book_search_engine.h"

#include "reader/book_files.h"
#include "reader/book_text_cache.h"
#include "reader/reader_log.h"
#include "reader/text_pipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

// The text of the pages known so far, shared by the searches of one book.
struct BookSearchEngine::TextStore {
    QString pdfPath;
    QString cachePath;
    mutable QMutex mutex;
    bool cacheTried = false;
    bool whole = false;
    // Sized once the page count is known; a page not yet extracted holds nothing.
    BookTextCache::Pages prepared;
    Extraction extraction;
};

struct BookSearchEngine::Job {
    quint64 id = 0;
    QString query;
    bool warmOnly = false;
    std::shared_ptr<TextStore> store;
    std::shared_ptr<std::atomic_bool> cancel;
    QPointer<BookSearchEngine> engine;
    QString helperProgram;
    int helperCount = 0;
    int helperSilenceMs = 0;
};

namespace {

// Pages handed to a helper at a time, and how many it may have asked at once: enough that it
// never waits for the next ones, few enough that a helper that fails leaves little to redo.
constexpr int kChunkPages = 8;
constexpr int kAskedPages = 3 * kChunkPages;
// The first pages are extracted here while the helpers start.
constexpr int kFirstPagesHere = 12;

// Gets the missing pages of a book from helper processes and from this process, on the job's
// thread, in a loop of its own; hands each page over as it comes.
class Extractor : public QObject {
public:
    using Deliver = std::function<void(int page, std::shared_ptr<const PreparedText>, bool here)>;

    Extractor(std::vector<int> missing, QString pdfPath, QPdfDocument *document,
              const std::atomic_bool &cancel, Deliver deliver, std::function<void()> tick)
        : m_pdfPath(std::move(pdfPath))
        , m_document(document)
        , m_cancel(cancel)
        , m_deliver(std::move(deliver))
        , m_tick(std::move(tick))
        , m_left(int(missing.size())) {
        m_queue.assign(missing.begin(), missing.end());
    }

    // Returns false when cancelled.
    bool run(const QString &program, int helpers, int silenceMs) {
        m_silenceMs = silenceMs;
        if (helpers > 0) {
            for (int i = 0; i < kFirstPagesHere && !m_queue.empty(); ++i) {
                m_here.push_back(m_queue.front());
                m_queue.pop_front();
            }
            // Each helper takes a stretch of the book of its own (pages near each other share
            // fonts and pictures the engine would otherwise read twice); one that is done
            // takes over the far end of another's stretch.
            const size_t stretch = (m_queue.size() + size_t(helpers) - 1) / size_t(helpers);
            for (int i = 0; i < helpers; ++i) {
                startHelper(program);
                auto &todo = m_helpers.back()->todo;
                while (!m_queue.empty() && todo.size() < stretch) {
                    todo.push_back(m_queue.front());
                    m_queue.pop_front();
                }
            }
            for (auto &helper : m_helpers)
                askMore(*helper);
        } else {
            m_here.swap(m_queue);
        }
        QTimer hereTimer;
        hereTimer.setInterval(0);
        connect(&hereTimer, &QTimer::timeout, this, [this, &hereTimer] {
            if (m_here.empty()) {
                hereTimer.stop();
                return;
            }
            extractHere();
        });
        m_hereTimer = &hereTimer;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [this] { check(); });
        watch.start();
        if (!m_here.empty())
            hereTimer.start();
        if (m_left > 0 && !m_cancelled)
            m_loop.exec();
        m_hereTimer = nullptr;
        for (auto &helper : m_helpers)
            stop(*helper);
        return !m_cancelled;
    }

    [[nodiscard]] int started() const { return int(m_helpers.size()); }
    [[nodiscard]] int lost() const { return m_lost; }
    [[nodiscard]] bool hereFailed() const { return m_hereFailed; }

private:
    struct Helper {
        std::unique_ptr<QProcess> process;
        TextPipe::Reader reader;
        // Pages of its stretch not asked yet, and pages asked and not answered yet.
        std::deque<int> todo;
        std::deque<int> asked;
        QElapsedTimer quiet;
        bool lost = false;
    };

    void startHelper(const QString &program) {
        auto helper = std::make_unique<Helper>();
        Helper *h = helper.get();
        h->process = std::make_unique<QProcess>();
        h->process->setStandardErrorFile(QProcess::nullDevice());
        connect(h->process.get(), &QProcess::readyReadStandardOutput, this,
                [this, h] { read(*h); });
        connect(h->process.get(), &QProcess::finished, this, [this, h] {
            read(*h);
            if (!h->asked.empty())
                lose(*h, "ended");
        });
        connect(h->process.get(), &QProcess::errorOccurred, this,
                [this, h](QProcess::ProcessError e) {
                    if (e == QProcess::FailedToStart || e == QProcess::Crashed ||
                        e == QProcess::WriteError)
                        lose(*h, "failed");
                });
        h->quiet.start();
        m_helpers.push_back(std::move(helper));
        // The path goes as an argument of its own: no shell ever reads it.
        h->process->start(program, {m_pdfPath});
    }

    void askMore(Helper &h) {
        while (!h.lost && int(h.asked.size()) < kAskedPages) {
            QList<int> pages;
            if (!h.todo.empty()) {
                while (!h.todo.empty() && pages.size() < kChunkPages) {
                    pages << h.todo.front();
                    h.todo.pop_front();
                }
            } else {
                Helper *busiest = nullptr;
                for (auto &other : m_helpers)
                    if (!busiest || other->todo.size() > busiest->todo.size())
                        busiest = other.get();
                if (!busiest || busiest->todo.empty())
                    return;
                while (!busiest->todo.empty() && pages.size() < kChunkPages) {
                    pages.prepend(busiest->todo.back());
                    busiest->todo.pop_back();
                }
            }
            if (h.asked.empty())
                h.quiet.restart();
            h.asked.insert(h.asked.end(), pages.begin(), pages.end());
            h.process->write(TextPipe::request(pages));
        }
    }

    void read(Helper &h) {
        if (h.lost)
            return;
        h.reader.append(h.process->readAllStandardOutput());
        while (auto page = h.reader.next()) {
            // A helper answers exactly what it was asked, in order; anything else is a fault.
            if (h.asked.empty() || h.asked.front() != page->page)
                return lose(h, "answered out of turn");
            h.asked.pop_front();
            h.quiet.restart();
            done(page->page, std::make_shared<const PreparedText>(std::move(page->text)), false);
            if (m_cancelled)
                return;
        }
        if (h.reader.broken())
            return lose(h, "sent a malformed page");
        askMore(h);
    }

    void lose(Helper &h, const char *why) {
        if (h.lost)
            return;
        h.lost = true;
        ++m_lost;
        qCInfo(lcReader) << "Search: a text helper" << why << "; its pages are read here";
        stop(h);
        m_here.insert(m_here.end(), h.asked.begin(), h.asked.end());
        h.asked.clear();
        if (std::all_of(m_helpers.begin(), m_helpers.end(),
                        [](const auto &x) { return x->lost; })) {
            for (auto &x : m_helpers) {
                m_here.insert(m_here.end(), x->todo.begin(), x->todo.end());
                x->todo.clear();
            }
        }
        std::sort(m_here.begin(), m_here.end());
        if (m_hereTimer && !m_here.empty())
            m_hereTimer->start();
    }

    void stop(Helper &h) {
        if (!h.process)
            return;
        h.process->disconnect(this);
        h.process->kill();
        h.process->waitForFinished(1000);
    }

    void extractHere() {
        const int page = m_here.front();
        m_here.pop_front();
        const bool open = m_document && m_document->status() == QPdfDocument::Status::Ready;
        if (!open) {
            m_hereFailed = true;
            m_cancelled = true;
            m_loop.quit();
            return;
        }
        done(page, std::make_shared<const PreparedText>(m_document->getAllText(page).text()), true);
    }

    void done(int page, std::shared_ptr<const PreparedText> text, bool here) {
        m_deliver(page, std::move(text), here);
        if (--m_left == 0)
            m_loop.quit();
        else if (m_cancel.load())
            check();
    }

    void check() {
        if (m_cancel.load()) {
            m_cancelled = true;
            m_loop.quit();
            return;
        }
        m_tick();
        for (auto &h : m_helpers)
            if (!h->lost && !h->asked.empty() && h->quiet.elapsed() > m_silenceMs)
                lose(*h, "stalled");
    }

    QString m_pdfPath;
    QPdfDocument *m_document;
    const std::atomic_bool &m_cancel;
    Deliver m_deliver;
    std::function<void()> m_tick;
    int m_left = 0;
    int m_silenceMs = 0;
    int m_lost = 0;
    bool m_cancelled = false;
    bool m_hereFailed = false;
    std::deque<int> m_queue;
    std::deque<int> m_here;
    std::vector<std::unique_ptr<Helper>> m_helpers;
    QTimer *m_hereTimer = nullptr;
    QEventLoop m_loop;
};

} // namespace

BookSearchEngine::BookSearchEngine(QObject *parent)
    : QObject(parent)
    , m_helperProgram(installedHelper())
    , m_helperCount(QThread::idealThreadCount()) {
    // One job at a time: a new one waits only for the old one to notice its cancellation.
    m_pool.setMaxThreadCount(1);
}

BookSearchEngine::~BookSearchEngine() {
    cancel();
    waitForIdle();
}

QString BookSearchEngine::installedHelper() {
    if (!QCoreApplication::instance())
        return {};
    // Never looked up in PATH: only the helper installed with this very program is started.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(TORAVI_TEXT_HELPER_NAME));
}

void BookSearchEngine::setDocument(const QString &pdfPath) {
    if (pdfPath == m_pdfPath && m_store)
        return;
    cancel();
    m_pdfPath = pdfPath;
    m_store = std::make_shared<TextStore>();
    m_store->pdfPath = pdfPath;
    m_store->cachePath = BookFiles::textCachePath(pdfPath);
}

void BookSearchEngine::startJob(Job job) {
    cancel();
    if (!m_store)
        setDocument(m_pdfPath);
    m_cancel = std::make_shared<std::atomic_bool>(false);
    job.store = m_store;
    job.cancel = m_cancel;
    job.engine = this;
    job.helperProgram = m_helperProgram;
    // Reading ahead while the member reads stays in this process: helpers would take every core
    // from the drawing of the pages (measured: a page drawn in 49 ms instead of 16), and nobody
    // waits for it. A search the member waits for uses them.
    job.helperCount = job.warmOnly ? 0 : m_helperCount;
    job.helperSilenceMs = m_helperSilenceMs;
    m_running = QtConcurrent::run(&m_pool, [job] { run(job); });
}

quint64 BookSearchEngine::search(const QString &query) {
    const quint64 id = ++m_lastId;
    Job job;
    job.id = id;
    job.query = query;
    startJob(std::move(job));
    return id;
}

void BookSearchEngine::warmUp() {
    if (m_pdfPath.isEmpty() || hasWholeText())
        return;
    Job job;
    job.warmOnly = true;
    startJob(std::move(job));
}

void BookSearchEngine::cancel() {
    if (m_cancel)
        m_cancel->store(true);
}

void BookSearchEngine::waitForIdle() {
    m_pool.waitForDone();
}

bool BookSearchEngine::hasWholeText() const {
    if (!m_store)
        return false;
    QMutexLocker lock(&m_store->mutex);
    return m_store->whole;
}

BookSearchEngine::Extraction BookSearchEngine::lastExtraction() const {
    if (!m_store)
        return {};
    QMutexLocker lock(&m_store->mutex);
    return m_store->extraction;
}

void BookSearchEngine::run(const Job &job) {
    const auto post = [&job](auto &&fn) {
        // The engine waits for its job before it goes, so the pointer is good here; the event
        // is dropped if the engine is gone by the time it is delivered.
        if (job.engine && !job.warmOnly)
            QMetaObject::invokeMethod(job.engine.data(), std::forward<decltype(fn)>(fn),
                                      Qt::QueuedConnection);
    };
    const auto finish = [&](bool complete) {
        post([engine = job.engine, id = job.id, complete] {
            if (engine)
                emit engine->finished(id, complete);
        });
    };
    const TextMatcher matcher(job.query);
    TextStore &store = *job.store;

    bool readCache = false;
    {
        QMutexLocker lock(&store.mutex);
        readCache = !store.cacheTried;
        store.cacheTried = true;
    }
    if (readCache) {
        if (auto cached = BookTextCache::read(store.cachePath, store.pdfPath)) {
            QMutexLocker lock(&store.mutex);
            store.prepared = std::move(*cached);
            store.whole = true;
        }
    }
    if (!job.warmOnly && matcher.isEmpty())
        return finish(true);

    // The document is opened only when a page still has to be extracted.
    std::unique_ptr<QPdfDocument> document;
    int pageCount = 0;
    {
        QMutexLocker lock(&store.mutex);
        if (store.whole)
            pageCount = int(store.prepared.size());
    }
    if (!pageCount) {
        document = std::make_unique<QPdfDocument>();
        if (document->load(store.pdfPath) != QPdfDocument::Error::None) {
            qCInfo(lcReader) << "Search: the book cannot be opened";
            return finish(false);
        }
        pageCount = document->pageCount();
        QMutexLocker lock(&store.mutex);
        if (store.prepared.size() != size_t(pageCount))
            store.prepared.assign(size_t(pageCount), nullptr);
    }

    QList<TextHit> pending;
    bool reportedOnce = false;
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        post([engine = job.engine, id = job.id, hits = std::move(pending)] {
            if (engine)
                emit engine->hitsFound(id, hits);
        });
        pending.clear();
        reportedOnce = true;
        sinceReport.restart();
    };
    const auto flushIfDue = [&] {
        if (!reportedOnce || sinceReport.elapsed() >= kBatchMs)
            flush();
    };
    // Pages are matched in page order, as far as they are known.
    int matched = 0;
    const auto matchKnown = [&] {
        for (; matched < pageCount; ++matched) {
            std::shared_ptr<const PreparedText> text;
            {
                QMutexLocker lock(&store.mutex);
                text = store.prepared[size_t(matched)];
            }
            if (!text)
                break;
            if (!job.warmOnly)
                pending += matcher.find(*text, matched);
        }
        flushIfDue();
    };

    std::vector<int> missing;
    {
        QMutexLocker lock(&store.mutex);
        for (int page = 0; page < pageCount; ++page)
            if (!store.prepared[size_t(page)])
                missing.push_back(page);
    }
    matchKnown();
    if (!missing.empty()) {
        if (!document) {
            document = std::make_unique<QPdfDocument>();
            document->load(store.pdfPath);
        }
        const bool useHelpers = int(missing.size()) >= kHelperMinPages && job.helperCount > 0 &&
                                !job.helperProgram.isEmpty() &&
                                QFileInfo(job.helperProgram).isExecutable();
        const int helpers =
            useHelpers ? std::min(job.helperCount, int(missing.size()) / kChunkPages) : 0;
        int fromHelpers = 0, here = 0;
        Extractor extractor(
            missing, store.pdfPath, document.get(), *job.cancel,
            [&](int page, std::shared_ptr<const PreparedText> text, bool inProcess) {
                ++(inProcess ? here : fromHelpers);
                {
                    QMutexLocker lock(&store.mutex);
                    if (page < pageCount && !store.prepared[size_t(page)])
                        store.prepared[size_t(page)] = std::move(text);
                }
                if (page == matched)
                    matchKnown();
            },
            flushIfDue);
        const bool ran = extractor.run(job.helperProgram, helpers, job.helperSilenceMs);
        {
            QMutexLocker lock(&store.mutex);
            store.extraction = {extractor.started(), extractor.lost(), fromHelpers, here};
        }
        if (!ran) {
            flush();
            if (extractor.hereFailed())
                qCInfo(lcReader) << "Search: the book cannot be read";
            return finish(false);
        }
        matchKnown();
    }
    flush();

    BookTextCache::Pages whole;
    {
        QMutexLocker lock(&store.mutex);
        if (!store.whole) {
            store.whole = true;
            whole = store.prepared;
        }
    }
    finish(true);
    if (!whole.empty() && BookTextCache::write(store.cachePath, store.pdfPath, whole)) {
        // What was just written holds the text for matching only, in one piece: half the
        // memory of the pages as extracted.
        if (auto compact = BookTextCache::read(store.cachePath, store.pdfPath)) {
            {
                QMutexLocker lock(&store.mutex);
                store.prepared = std::move(*compact);
            }
            whole.clear();
#ifdef __GLIBC__
            // The pages as extracted were many small blocks; hand what they held back to the
            // system instead of keeping it in this thread's heap for a book that may never
            // be extracted again.
            malloc_trim(0);
#endif
        }
    }
}
