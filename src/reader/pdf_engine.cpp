#include "reader/pdf_engine.h"

namespace PdfEngine {

QReadWriteLock &gate() {
    // Recursive: a thread inside the engine may open or close another document.
    static QReadWriteLock lock(QReadWriteLock::Recursive);
    return lock;
}

Document open(const QString &path) {
    const Use use;
    Document document(new QPdfDocument);
    document->load(path);
    return document;
}

} // namespace PdfEngine
