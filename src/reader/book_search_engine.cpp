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

#include <optional>
#include <vector>

// The text of the pages known so far, shared by the searches of one book.
struct BookSearchEngine::TextStore {
    QString pdfPath;
    QString cachePath;
    mutable QMutex mutex;
    bool cacheTried = false;
    bool whole = false;
    std::vector<std::optional<QString>> pages; // sized once the page count is known
};

struct BookSearchEngine::Job {
    quint64 id = 0;
    QString query;
    std::shared_ptr<TextStore> store;
    std::shared_ptr<std::atomic_bool> cancel;
    QPointer<BookSearchEngine> engine;
};

BookSearchEngine::BookSearchEngine(QObject *parent)
    : QObject(parent) {
    // One search at a time: a new one waits only for the old one to notice its cancellation.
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

quint64 BookSearchEngine::search(const QString &query) {
    cancel();
    const quint64 id = ++m_lastId;
    if (!m_store)
        setDocument(m_pdfPath);
    m_cancel = std::make_shared<std::atomic_bool>(false);
    Job job{id, query, m_store, m_cancel, this};
    m_running = QtConcurrent::run(&m_pool, [job] { run(job); });
    return id;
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
        if (job.engine)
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

    {
        QMutexLocker lock(&store.mutex);
        if (!store.cacheTried) {
            store.cacheTried = true;
            if (auto cached = BookTextCache::read(store.cachePath, store.pdfPath)) {
                store.pages.assign(cached->begin(), cached->end());
                store.whole = true;
            }
        }
    }
    if (matcher.isEmpty())
        return finish(true);

    // The document is opened only when a page still has to be extracted.
    std::unique_ptr<QPdfDocument> document;
    int pageCount = 0;
    {
        QMutexLocker lock(&store.mutex);
        if (store.whole)
            pageCount = int(store.pages.size());
    }
    if (!pageCount) {
        document = std::make_unique<QPdfDocument>();
        if (document->load(store.pdfPath) != QPdfDocument::Error::None) {
            qCInfo(lcReader) << "Search: the book cannot be opened";
            return finish(false);
        }
        pageCount = document->pageCount();
        QMutexLocker lock(&store.mutex);
        if (store.pages.size() != size_t(pageCount))
            store.pages.assign(size_t(pageCount), std::nullopt);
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

    bool extractedAny = false;
    for (int page = 0; page < pageCount; ++page) {
        if (job.cancel->load()) {
            flush();
            return finish(false);
        }
        std::optional<QString> text;
        {
            QMutexLocker lock(&store.mutex);
            text = store.pages[size_t(page)];
        }
        if (!text) {
            if (!document) {
                document = std::make_unique<QPdfDocument>();
                if (document->load(store.pdfPath) != QPdfDocument::Error::None)
                    return finish(false);
            }
            text = document->getAllText(page).text();
            extractedAny = true;
            QMutexLocker lock(&store.mutex);
            store.pages[size_t(page)] = *text;
        }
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
            writeCache = extractedAny;
            whole.reserve(qsizetype(store.pages.size()));
            for (const auto &p : store.pages)
                whole.append(p.value_or(QString()));
        }
    }
    finish(true);
    if (writeCache)
        BookTextCache::write(store.cachePath, store.pdfPath, whole);
}
