#pragma once

#include <QPdfDocument>
#include <QReadWriteLock>

#include <memory>

// QtPdf keeps its one PDF engine behind a process-wide lock, all but the first half of
// QPdfDocument::pageLabel(), which asks the engine for the label's length without that lock. A
// thread inside the engine meanwhile (a page drawn, a page's text read, a book opened or
// closed) can then corrupt the engine's memory: the process crashes or hangs.
//
// So every thread but the interface's takes `Use` around what it asks of a document, its
// opening and its closing included, and page labels are read under `Alone`, which waits until
// no other thread is inside the engine and keeps them out meanwhile. The interface's own calls
// need neither: they never run beside its label reading.
namespace PdfEngine {

QReadWriteLock &gate();

struct Use : QReadLocker {
    Use()
        : QReadLocker(&gate()) {}
};

struct Alone : QWriteLocker {
    Alone()
        : QWriteLocker(&gate()) {}
};

// A document that is closed under `Use`, wherever it goes.
struct Closer {
    void operator()(QPdfDocument *document) const {
        const Use use;
        delete document;
    }
};
using Document = std::unique_ptr<QPdfDocument, Closer>;

// A document loaded from `path` under `Use`; check its status for the outcome.
Document open(const QString &path);

} // namespace PdfEngine
