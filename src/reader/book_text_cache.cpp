#include "reader/book_text_cache.h"

#include "reader/reader_log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bit>
#include <cstring>

namespace {

// Laid out in the machine's own byte order (the order mark refuses a file of another machine):
//   Header
//   Index[pages + 1]      where each page's shifts and characters start
//   Shift[shifts]
//   char16_t[chars]       folded, for matching        } checksum of everything up to here
//   char16_t[chars]       the same in its own case    } a checksum of its own
// Every part starts 8-byte aligned, so the loaded buffer is used in place.
constexpr char kMagic[8] = {'T', 'R', 'V', 'T', 'E', 'X', 'T', '2'};
constexpr quint32 kOrderMark = 0x01020304;
// A book of more pages than this is not a book; a damaged count must not allocate the world.
constexpr quint32 kMaxPages = 100000;
constexpr quint64 kMaxChars = quint64(1) << 30;

struct Header {
    char magic[8];
    quint32 order;
    quint32 pages;
    qint64 pdfSize;
    qint64 pdfModifiedMs;
    quint64 shifts;
    quint64 chars;
    quint64 matchSum;
    quint64 casedSum;
};
static_assert(sizeof(Header) == 64);

struct Index {
    quint32 shift;
    quint32 chr;
};
static_assert(sizeof(PreparedText::Shift) == 8);

struct Layout {
    quint64 indexAt = sizeof(Header);
    quint64 shiftsAt = 0;
    quint64 matchCharsAt = 0;
    quint64 casedCharsAt = 0;
    quint64 end = 0;

    Layout(quint64 pages, quint64 shifts, quint64 chars) {
        shiftsAt = indexAt + (pages + 1) * sizeof(Index);
        matchCharsAt = shiftsAt + shifts * sizeof(PreparedText::Shift);
        casedCharsAt = align(matchCharsAt + chars * 2);
        end = align(casedCharsAt + chars * 2);
    }
    static quint64 align(quint64 at) { return (at + 7) & ~quint64(7); }
};

// Fast enough to run over the whole file at every load; catches a cut or damaged file, not an
// attacker (whoever can write the cache folder can write the PDF too).
quint64 checksum(const char *data, quint64 size) {
    quint64 h = 0x243F6A8885A308D3ULL ^ size;
    quint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        h = (std::rotl(h, 5) ^ word) * 0x9E3779B97F4A7C15ULL;
    }
    quint64 tail = 0;
    std::memcpy(&tail, data + i, size - i);
    return (std::rotl(h, 5) ^ tail) * 0x9E3779B97F4A7C15ULL;
}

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

// The header, if it belongs to this PDF and its sizes agree with the file's.
std::optional<Header> readHeader(QFile &file, const QString &pdfPath) {
    const auto stamp = stampOf(pdfPath);
    Header h{};
    if (!stamp || file.read(reinterpret_cast<char *>(&h), sizeof h) != qint64(sizeof h))
        return std::nullopt;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.order != kOrderMark ||
        h.pdfSize != stamp->size || h.pdfModifiedMs != stamp->modifiedMs || h.pages > kMaxPages ||
        h.chars > kMaxChars || h.shifts > h.chars ||
        quint64(file.size()) != Layout(h.pages, h.shifts, h.chars).end)
        return std::nullopt;
    return h;
}

bool indexIsSound(const Index *index, const Header &h) {
    if (index[0].shift != 0 || index[0].chr != 0 || index[h.pages].shift != h.shifts ||
        index[h.pages].chr != h.chars)
        return false;
    for (quint32 p = 0; p < h.pages; ++p)
        if (index[p + 1].shift < index[p].shift || index[p + 1].chr < index[p].chr)
            return false;
    return true;
}

} // namespace

namespace BookTextCache {

std::optional<Pages> read(const QString &cachePath, const QString &pdfPath) {
    // The file stays open and mapped for as long as a page looks into it.
    const auto file = std::make_shared<QFile>(cachePath);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto header = readHeader(*file, pdfPath);
    if (!header)
        return std::nullopt;
    const Layout layout(header->pages, header->shifts, header->chars);
    // Mapped, not read: the pages come straight from the system's file cache, with no copy
    // into fresh memory (the copy alone costs more than the search). The cache file is only
    // ever replaced whole (a new file renamed over it), so the mapped one does not change.
    // The mapping starts page-aligned, so every part is aligned for its type.
    const char *bytes = reinterpret_cast<const char *>(file->map(0, qint64(layout.casedCharsAt)));
    if (!bytes)
        return std::nullopt;
    const std::shared_ptr<const void> buffer = file;
    const quint64 matchEnd = layout.matchCharsAt + header->chars * 2;
    if (checksum(bytes + sizeof(Header), matchEnd - sizeof(Header)) != header->matchSum) {
        qCInfo(lcReader) << "The kept text of a book is damaged; it is made again";
        return std::nullopt;
    }
    const auto *index = reinterpret_cast<const Index *>(bytes + layout.indexAt);
    if (!indexIsSound(index, *header))
        return std::nullopt;
    const auto *shifts = reinterpret_cast<const PreparedText::Shift *>(bytes + layout.shiftsAt);
    const auto *chars = reinterpret_cast<const QChar *>(bytes + layout.matchCharsAt);
    Pages pages;
    pages.reserve(header->pages);
    for (quint32 p = 0; p < header->pages; ++p) {
        const QStringView flat(chars + index[p].chr, qsizetype(index[p + 1].chr - index[p].chr));
        const std::span<const PreparedText::Shift> pageShifts(
            shifts + index[p].shift, size_t(index[p + 1].shift - index[p].shift));
        if (!PreparedText::shiftsAreSound(flat.size(), pageShifts))
            return std::nullopt;
        pages.push_back(std::make_shared<const PreparedText>(flat, pageShifts, buffer));
    }
    return pages;
}

std::optional<QString> readPage(const QString &cachePath, const QString &pdfPath, int page) {
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto header = readHeader(file, pdfPath);
    if (!header || page < 0 || quint32(page) >= header->pages)
        return std::nullopt;
    const Layout layout(header->pages, header->shifts, header->chars);
    // The cased text is checked as a whole against its sum; it is small next to the PDF.
    QByteArray cased(qsizetype(header->chars * 2), Qt::Uninitialized);
    Index range[2];
    if (!file.seek(qint64(layout.indexAt + quint64(page) * sizeof(Index))) ||
        file.read(reinterpret_cast<char *>(range), sizeof range) != qint64(sizeof range) ||
        !file.seek(qint64(layout.casedCharsAt)) ||
        file.read(cased.data(), cased.size()) != cased.size() ||
        checksum(cased.constData(), quint64(cased.size())) != header->casedSum ||
        range[1].chr < range[0].chr || range[1].chr > header->chars)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(cased.constData()) + range[0].chr,
                   qsizetype(range[1].chr - range[0].chr));
}

bool write(const QString &cachePath, const QString &pdfPath, const Pages &pages) {
    const auto stamp = stampOf(pdfPath);
    if (!stamp || cachePath.isEmpty() || pages.size() > kMaxPages)
        return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.order = kOrderMark;
    h.pages = quint32(pages.size());
    h.pdfSize = stamp->size;
    h.pdfModifiedMs = stamp->modifiedMs;
    for (const auto &page : pages) {
        if (!page || page->cased().size() != page->flat().size())
            return false;
        h.shifts += page->shifts().size();
        h.chars += quint64(page->flat().size());
    }
    if (h.chars > kMaxChars)
        return false;
    const Layout layout(h.pages, h.shifts, h.chars);
    QByteArray data(qsizetype(layout.end), '\0');
    char *bytes = data.data();
    auto *index = reinterpret_cast<Index *>(bytes + layout.indexAt);
    quint32 shiftAt = 0, charAt = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        index[p] = {shiftAt, charAt};
        const PreparedText &page = *pages[p];
        const auto shifts = page.shifts();
        std::memcpy(bytes + layout.shiftsAt + shiftAt * sizeof(PreparedText::Shift), shifts.data(),
                    shifts.size_bytes());
        std::memcpy(bytes + layout.matchCharsAt + charAt * 2, page.flat().data(),
                    size_t(page.flat().size()) * 2);
        std::memcpy(bytes + layout.casedCharsAt + charAt * 2, page.cased().data(),
                    size_t(page.cased().size()) * 2);
        shiftAt += quint32(shifts.size());
        charAt += quint32(page.flat().size());
    }
    index[pages.size()] = {shiftAt, charAt};
    h.matchSum =
        checksum(bytes + sizeof(Header), layout.matchCharsAt + h.chars * 2 - sizeof(Header));
    h.casedSum = checksum(bytes + layout.casedCharsAt, h.chars * 2);
    std::memcpy(bytes, &h, sizeof h);

    QSaveFile file(cachePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCInfo(lcReader) << "The text of a book could not be kept:" << file.errorString();
        return false;
    }
    return true;
}

} // namespace BookTextCache
