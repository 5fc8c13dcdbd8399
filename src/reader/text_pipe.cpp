/*
 * Writes and reads the messages between the application and its text helper. Requests are text
 * lines of page numbers. Answers are binary frames: a fixed head (mark, page, character count,
 * shift count), then the flat characters, the cased characters and the shifts, each copied as raw
 * memory. Reader gathers the pipe's bytes through append(), and next() cuts out whole frames one
 * at a time, checking each head and passing the parts through PreparedText::fromParts.
 */
#include "reader/text_pipe.h"

#include <cstring>

namespace {

constexpr quint32 kFrameMark = 0x31475054; // "TPG1"
// A page of more characters than this is a broken frame, not a page.
constexpr quint32 kMaxPageChars = 1u << 24;

struct FrameHead {
    quint32 mark;
    qint32 page;
    quint32 chars;
    quint32 shifts;
};

} // namespace

namespace TextPipe {

QByteArray encode(int page, const PreparedText &text) {
    const FrameHead head{kFrameMark, page, quint32(text.flat().size()),
                         quint32(text.shifts().size())};
    QByteArray frame;
    // Each character takes two bytes and both the flat and the cased text are written, hence four
    // bytes per character.
    frame.reserve(qsizetype(sizeof head + head.chars * 4 + text.shifts().size_bytes()));
    frame.append(reinterpret_cast<const char *>(&head), sizeof head);
    frame.append(reinterpret_cast<const char *>(text.flat().data()), head.chars * 2);
    // Text extracted here always keeps its own case; an empty one stands for "same as flat".
    const QStringView cased =
        text.cased().size() == text.flat().size() ? text.cased() : text.flat();
    frame.append(reinterpret_cast<const char *>(cased.data()), head.chars * 2);
    frame.append(reinterpret_cast<const char *>(text.shifts().data()),
                 qsizetype(text.shifts().size_bytes()));
    return frame;
}

QByteArray request(const QList<int> &pages) {
    QByteArray line;
    for (int page : pages) {
        if (!line.isEmpty())
            line += ' ';
        line += QByteArray::number(page);
    }
    // An empty list still yields a line, holding only the newline.
    return line + '\n';
}

std::optional<QList<int>> parseRequest(QByteArrayView line) {
    QList<int> pages;
    // simplified() drops the trailing newline and collapses runs of spaces, so a blank line gives
    // an empty list rather than nothing.
    for (const QByteArray &word : line.toByteArray().simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        bool ok = false;
        const int page = word.toInt(&ok);
        if (!ok || page < 0)
            return std::nullopt;
        pages << page;
    }
    return pages;
}

std::optional<Page> Reader::next() {
    if (m_broken)
        return std::nullopt;
    const qsizetype available = m_buffer.size() - m_at;
    FrameHead head;
    if (available < qsizetype(sizeof head))
        return std::nullopt;
    std::memcpy(&head, m_buffer.constData() + m_at, sizeof head);
    if (head.mark != kFrameMark || head.page < 0 || head.chars > kMaxPageChars ||
        head.shifts > head.chars) {
        m_broken = true;
        return std::nullopt;
    }
    const qsizetype size =
        qsizetype(sizeof head + quint64(head.chars) * 4 + quint64(head.shifts) * 8);
    // A frame that has not fully arrived leaves the reader unbroken and unmoved, so next() can be
    // called again after more bytes are appended.
    if (available < size)
        return std::nullopt;
    const char *at = m_buffer.constData() + m_at + sizeof head;
    QString flat(qsizetype(head.chars), Qt::Uninitialized);
    std::memcpy(flat.data(), at, head.chars * 2);
    QString cased(qsizetype(head.chars), Qt::Uninitialized);
    std::memcpy(cased.data(), at + head.chars * 2, head.chars * 2);
    std::vector<PreparedText::Shift> shifts(head.shifts);
    std::memcpy(shifts.data(), at + head.chars * 4, head.shifts * 8);
    m_at += size;
    // Keep the buffer from growing with everything ever read.
    if (m_at > (1 << 20) || m_at == m_buffer.size()) {
        m_buffer.remove(0, m_at);
        m_at = 0;
    }
    auto text = PreparedText::fromParts(std::move(flat), std::move(cased), std::move(shifts));
    if (!text) {
        m_broken = true;
        return std::nullopt;
    }
    return Page{head.page, std::move(*text)};
}

} // namespace TextPipe
