/*
 * Gives the text of the page the viewer shows, read on a single pooled thread that keeps the book
 * open between pages. follow() runs on each change of book or page. It answers at once from
 * m_known, the texts already read for this book; otherwise it raises the request id and queues a
 * read that tries the on-disk text cache first and then the PDF. The result comes back to onRead()
 * on this object's thread, which remembers it and shows it only if no later request was made.
 */
#include "reader/page_text.h"

#include "reader/book_files.h"
#include "reader/book_text_cache.h"
#include "reader/pdf_engine.h"
#include "reader/reader_log.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

using namespace Qt::StringLiterals;

// What the worker thread keeps of the book between pages; touched only on that thread.
struct PageText::Worker {
    // The book the fields below belong to; a job that names another path calls reset() first.
    QString path;
    PdfEngine::Document document;
    // Set before opening, so a book that fails to open is tried once per path, not once per page.
    bool opened = false;

    void reset(const QString &pdfPath) {
        path = pdfPath;
        document.reset();
        opened = false;
    }

    // The text of a 1-based page, or nothing when the PDF cannot give it.
    std::optional<QString> read(int page) {
        // The cache counts pages from 0 while read() takes them from 1, hence page - 1.
        if (auto kept = BookTextCache::readPage(BookFiles::textCachePath(path), path, page - 1))
            return kept;
        if (!opened) {
            opened = true;
            document = PdfEngine::open(path);
            // A document that did not open is dropped, so the check below returns nothing.
            if (document->status() != QPdfDocument::Status::Ready)
                document.reset();
        }
        if (!document || page < 1 || page > document->pageCount())
            return std::nullopt;
        const PdfEngine::Use use;
        return document->getAllText(page - 1).text();
    }
};

PageText::PageText(QObject *parent)
    : QObject(parent)
    , m_worker(std::make_shared<Worker>())
    , m_latest(std::make_shared<std::atomic<quint64>>(0)) {
    // One thread that stays: the worker's document belongs to it.
    m_pool.setMaxThreadCount(1);
    // With expiry -1 the single thread is never retired, so the document made on it stays with it.
    m_pool.setExpiryTimeout(-1);
}

PageText::~PageText() {
    // Ids start at 1, so storing 0 makes every job still queued return before reading.
    m_latest->store(0);
    // The document goes on the thread it was made in.
    (void)QtConcurrent::run(&m_pool, [worker = m_worker] { worker->document.reset(); });
    m_pool.waitForDone();
}

void PageText::setViewer(PdfViewerController *viewer) {
    if (viewer == m_viewer)
        return;
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer = viewer;
    if (m_viewer) {
        connect(m_viewer, &PdfViewerController::sourceChanged, this, &PageText::follow);
        connect(m_viewer, &PdfViewerController::currentPageChanged, this, &PageText::follow);
    }
    emit viewerChanged();
    follow();
}

QString PageText::description() const {
    switch (m_state) {
    case NoBook:
        return {};
    case Reading:
        return u"Teks halaman sedang dimuat"_s;
    case Failed:
        return u"Teks halaman tidak dapat dibaca"_s;
    case Ready:
        break;
    }
    const QString words = m_text.simplified();
    return words.isEmpty() ? u"Halaman ini tidak berisi teks"_s : words;
}

void PageText::waitForIdle() {
    m_pool.waitForDone();
}

void PageText::setResult(State state, const QString &text) {
    if (state == m_state && text == m_text)
        return;
    m_state = state;
    m_text = text;
    emit textChanged();
}

void PageText::follow() {
    // A viewer that is not ready counts as no book.
    const QString path = m_viewer && m_viewer->isReady() ? m_viewer->source() : QString();
    if (path != m_knownPath) {
        m_knownPath = path;
        m_known.clear();
    }
    if (path.isEmpty()) {
        // Raising the latest id also stops any read still queued for an earlier page.
        m_latest->store(++m_lastId);
        return setResult(NoBook, {});
    }
    const int page = m_viewer->currentPage();
    if (const auto known = m_known.constFind(page); known != m_known.cend()) {
        m_latest->store(++m_lastId);
        return setResult(Ready, *known);
    }
    const quint64 id = ++m_lastId;
    m_latest->store(id);
    setResult(Reading, {});
    (void)QtConcurrent::run(
        &m_pool, [worker = m_worker, latest = m_latest, self = QPointer(this), id, path, page] {
            // A page already turned past is not read.
            if (latest->load() != id)
                return;
            if (worker->path != path)
                worker->reset(path);
            const std::optional<QString> text = worker->read(page);
            if (!text)
                qCInfo(lcReader) << "The text of a page cannot be read";
            // Posted back to this object's thread; the QPointer check drops the result if the
            // PageText was destroyed in the meantime.
            QMetaObject::invokeMethod(
                self.data(),
                [self, id, path, page, ok = text.has_value(), words = text.value_or(QString())] {
                    if (self)
                        self->onRead(id, path, page, ok, words);
                },
                Qt::QueuedConnection);
        });
}

void PageText::onRead(quint64 id, const QString &path, int page, bool ok, const QString &text) {
    // A text read for an earlier page is still remembered, so turning back to it needs no read;
    // only the newest request changes what is shown.
    if (ok && path == m_knownPath)
        m_known.insert(page, text);
    if (id == m_lastId)
        setResult(ok ? Ready : Failed, text);
}
