#include "reader/book_files.h"

#include "reader/pdf_engine.h"
#include "reader/reader_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BookFiles {

QString cacheFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return folder;
}

namespace {

bool refusedCharacter(QChar c) {
    static const QString refused = u"/\\:<>\"|?*"_s;
    return refused.contains(c) || c.category() == QChar::Other_Control;
}

// Windows opens the device, not a file, for these stems whatever follows the first dot, and also
// with spaces before that dot.
bool namesDevice(const QString &id) {
    QString stem = id.section(u'.', 0, 0);
    while (stem.endsWith(u' '))
        stem.chop(1);
    stem = stem.toUpper();
    static const QStringList devices = {u"CON"_s, u"PRN"_s,    u"AUX"_s,
                                        u"NUL"_s, u"CONIN$"_s, u"CONOUT$"_s};
    if (devices.contains(stem))
        return true;
    if (stem.size() != 4 || !(stem.startsWith("COM"_L1) || stem.startsWith("LPT"_L1)))
        return false;
    const QChar n = stem.at(3);
    // Windows counts the superscript digits too.
    return (n >= u'0' && n <= u'9') || n == u'\u00B9' || n == u'\u00B2' || n == u'\u00B3';
}

bool endsLikeOwnFile(const QString &id) {
    static const QStringList suffixes = {u".pdf"_s, u".sample"_s, u".text"_s, u".png"_s};
    for (const QString &suffix : suffixes) {
        if (id.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isSafeId(const QString &id) {
    if (id.isEmpty() || id.size() > 200 || id == "."_L1 || id == ".."_L1)
        return false;
    if (std::any_of(id.cbegin(), id.cend(), refusedCharacter))
        return false;
    if (id.endsWith(u'.') || id.endsWith(u' '))
        return false;
    return !namesDevice(id) && !endsLikeOwnFile(id);
}

qint64 pdfByteLimit(std::optional<qint64> pageCount) {
    if (!pageCount || *pageCount < 1)
        return kPdfMaxBytes;
    // Pages past the cap's worth cannot raise it, so the product cannot overflow.
    const qint64 pages = std::min(*pageCount, kPdfMaxBytes / kPdfBytesPerPage);
    return std::min(kPdfMaxBytes, kPdfBaseBytes + pages * kPdfBytesPerPage);
}

DownloadBounds pdfBounds(std::optional<qint64> pageCount) {
    return {pdfByteLimit(pageCount), kPdfDeadline};
}

QString pdfPath(const QString &folder, const QString &id, bool sample) {
    if (!isSafeId(id))
        return {};
    return folder + u'/' + id + (sample ? u".sample.pdf"_s : u".pdf"_s);
}

QString coverPath(const QString &folder, const QString &id) {
    if (!isSafeId(id))
        return {};
    return folder + u'/' + id + u".png"_s;
}

int removeDownloadLeftovers(const QString &folder) {
    if (folder.isEmpty())
        return 0;
    // QSaveFile's temporary name: the target's name, a dot and six letters or digits. A cover
    // is named by its bare id, so its leftovers cannot be told from another book's cover.
    static const QRegularExpression leftover(u"\\.pdf(\\.text)?\\.[A-Za-z0-9]{6}$"_s);
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!leftover.match(info.fileName()).hasMatch())
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
        else
            qCWarning(lcReader) << "A leftover download cannot be removed:" << info.fileName();
    }
    if (removed > 0)
        qCInfo(lcReader) << "Removed" << removed << "unfinished downloads";
    return removed;
}

QString textCachePath(const QString &pdfPath) {
    return pdfPath.isEmpty() ? QString() : pdfPath + u".text"_s;
}

PdfCheck checkPdf(const QString &path, QThread *keepFor) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The header may follow some bytes of junk, but must come within the first kilobyte.
    if (!file.read(1024).contains("%PDF-"))
        return {};
    file.close();
    std::shared_ptr<QPdfDocument> document = PdfEngine::open(path);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1)
        return {};
    const int pages = document->pageCount();
    if (!keepFor)
        return {true, pages, nullptr};
    // Only the thread an object lives in may hand it on.
    document->moveToThread(keepFor);
    return {true, pages, std::move(document)};
}

} // namespace BookFiles
