#include "reader/book_search_engine.h"

#include "reader/book_files.h"
#include "reader/book_text_cache.h"
#include "reader/reader_log.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

// The text of the pages known so far, shared by the searches of one book.
struct BookSearchEngine::TextStore {
    QString pdfPath;
    QString cachePath;
    mutable QMutex mutex;
    bool cacheTried = false;
    bool whole = false;
    // Sized once the page count is known; a page not yet extracted holds nothing.
    std::vector<std::shared_ptr<const PreparedText>> prepared;
    // The extracted text as the PDF gives it, held only until it is written to disk.
    QStringList raw;
};

struct BookSearchEngine::Job {
    quint64 id = 0;
    QString query;
    bool warmOnly = false;
    std::shared_ptr<TextStore> store;
    std::shared_ptr<std::atomic_bool> cancel;
    QPointer<BookSearchEngine> engine;
};

BookSearchEngine::BookSearchEngine(QObject *parent)
    : QObject(parent) {
    // One job at a time: a new one waits only for the old one to notice its cancellation.
    m_pool.setMaxThreadCount(1);
}

BookSearchEngine::~BookSearchEngine() {
    cancel();
    waitForIdle();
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
        if (const auto cached = BookTextCache::read(store.cachePath, store.pdfPath)) {
            std::vector<std::shared_ptr<const PreparedText>> pages;
            pages.reserve(size_t(cached->size()));
            for (const QString &text : *cached)
                pages.push_back(std::make_shared<const PreparedText>(text));
            QMutexLocker lock(&store.mutex);
            store.prepared = std::move(pages);
            store.raw.clear();
            store.whole = true;
        }
    }
    if (!job.warmOnly && matcher.isEmpty())
        return finish(true);

    // The document is opened only when a page still has to be extracted.
    std::unique_ptr<QPdfDocument> document;
    const auto openDocument = [&] {
        document = std::make_unique<QPdfDocument>();
        return document->load(store.pdfPath) == QPdfDocument::Error::None;
    };
    int pageCount = 0;
    {
        QMutexLocker lock(&store.mutex);
        if (store.whole)
            pageCount = int(store.prepared.size());
    }
    if (!pageCount) {
        if (!openDocument()) {
            qCInfo(lcReader) << "Search: the book cannot be opened";
            return finish(false);
        }
        pageCount = document->pageCount();
        QMutexLocker lock(&store.mutex);
        if (store.prepared.size() != size_t(pageCount)) {
            store.prepared.assign(size_t(pageCount), nullptr);
            store.raw = QStringList(pageCount);
        }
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

    for (int page = 0; page < pageCount; ++page) {
        if (job.cancel->load()) {
            flush();
            return finish(false);
        }
        std::shared_ptr<const PreparedText> text;
        {
            QMutexLocker lock(&store.mutex);
            text = store.prepared[size_t(page)];
        }
        if (!text) {
            if (!document && !openDocument())
                return finish(false);
            QString raw = document->getAllText(page).text();
            text = std::make_shared<const PreparedText>(raw);
            QMutexLocker lock(&store.mutex);
            store.prepared[size_t(page)] = text;
            store.raw[page] = std::move(raw);
        }
        if (job.warmOnly)
            continue;
        pending += matcher.find(*text, page);
        if (!reportedOnce || sinceReport.elapsed() >= kBatchMs)
            flush();
    }
    flush();

    QStringList whole;
    bool writeCache = false;
    {
        QMutexLocker lock(&store.mutex);
        if (!store.whole) {
            store.whole = true;
            writeCache = true;
            whole = std::move(store.raw);
            store.raw.clear();
        }
    }
    finish(true);
    if (writeCache)
        BookTextCache::write(store.cachePath, store.pdfPath, whole);
}
