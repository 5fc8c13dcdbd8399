#include "reader/book_text_cache.h"

#include "reader/reader_log.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr quint32 kMagic = 0x54525458; // "TRTX"
constexpr quint32 kVersion = 1;
// A book of more pages than this is not a book; a damaged count must not allocate the world.
constexpr qint32 kMaxPages = 100000;

struct Stamp {
    qint64 size = -1;
    qint64 modifiedMs = -1;
};

std::optional<Stamp> stampOf(const QString &pdfPath) {
    const QFileInfo info(pdfPath);
    if (!info.exists())
        return std::nullopt;
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

} // namespace

namespace BookTextCache {

std::optional<QStringList> read(const QString &cachePath, const QString &pdfPath) {
    const auto stamp = stampOf(pdfPath);
    QFile file(cachePath);
    if (!stamp || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    qint64 size = 0, modified = 0;
    qint32 count = 0;
    in >> magic >> version >> size >> modified >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion ||
        size != stamp->size || modified != stamp->modifiedMs || count < 0 || count > kMaxPages)
        return std::nullopt;
    QStringList pages;
    pages.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        pages.append(std::move(text));
    }
    return pages;
}

bool write(const QString &cachePath, const QString &pdfPath, const QStringList &pages) {
    const auto stamp = stampOf(pdfPath);
    if (!stamp || cachePath.isEmpty())
        return false;
    QSaveFile file(cachePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kVersion << stamp->size << stamp->modifiedMs << qint32(pages.size());
    for (const QString &page : pages)
        out << page;
    if (out.status() != QDataStream::Ok || !file.commit()) {
        qCInfo(lcReader) << "The text of a book could not be kept:" << file.errorString();
        return false;
    }
    return true;
}

} // namespace BookTextCache
