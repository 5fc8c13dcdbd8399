#include "reader/book_files.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace BookFiles {

QString cacheFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return folder;
}

bool isSafeId(const QString &id) {
    if (id.isEmpty() || id.size() > 200 || id == "."_L1 || id == ".."_L1)
        return false;
    for (const QChar c : id) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString pdfPath(const QString &folder, const QString &id, bool sample) {
    if (!isSafeId(id))
        return {};
    return folder + u'/' + id + (sample ? u".sample.pdf"_s : u".pdf"_s);
}

QString coverPath(const QString &folder, const QString &id) {
    if (!isSafeId(id))
        return {};
    return folder + u'/' + id;
}

QString textCachePath(const QString &pdfPath) {
    return pdfPath.isEmpty() ? QString() : pdfPath + u".text"_s;
}

PdfCheck checkPdf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The header may follow some bytes of junk, but must come within the first kilobyte.
    if (!file.read(1024).contains("%PDF-"))
        return {};
    file.close();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    return {true, document.pageCount()};
}

} // namespace BookFiles
