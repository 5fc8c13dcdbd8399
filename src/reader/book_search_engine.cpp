#include "reader/book_search_engine.h"

#include "reader/book_files.h"
#include "reader/book_text_cache.h"
#include "reader/page_extractor.h"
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
using page_extraction::Extractor;
using page_extraction::kChunkPages;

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
    PdfEngine::Document document;
    int pageCount = 0;
    {
        QMutexLocker lock(&store.mutex);
        if (store.whole)
            pageCount = int(store.prepared.size());
    }
    if (!pageCount) {
        document = PdfEngine::open(store.pdfPath);
        if (document->status() != QPdfDocument::Status::Ready) {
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
        if (!document)
            document = PdfEngine::open(store.pdfPath);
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
