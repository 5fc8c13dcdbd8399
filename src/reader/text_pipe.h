#pragma once

#include "reader/text_matcher.h"

#include <QByteArray>
#include <QList>

#include <optional>

// How a text helper process (a PDF engine of its own, so that extraction runs beside the
// application's instead of queueing behind it) and the application talk:
// - the application starts it with the PDF's path as its only argument and writes to its
//   standard input lines of page numbers (0-based) to extract, "12 13 14\n";
// - the helper answers each page, in the order asked, with one frame on its standard output:
//   the page number, then the page's text made ready for matching (see PreparedText);
// - it ends when its standard input closes (also when the application is gone).
namespace TextPipe {

struct Page {
    int page = 0;
    PreparedText text;
};

[[nodiscard]] QByteArray encode(int page, const PreparedText &text);
[[nodiscard]] QByteArray request(const QList<int> &pages);
// The page numbers of one request line; nothing when the line is not one.
[[nodiscard]] std::optional<QList<int>> parseRequest(QByteArrayView line);

// Reassembles frames from the bytes of the pipe as they come.
class Reader {
public:
    void append(const QByteArray &bytes) { m_buffer += bytes; }
    // The next whole frame, if one is there. Once a frame is malformed the reader is broken
    // and gives nothing more: the helper is not to be trusted.
    [[nodiscard]] std::optional<Page> next();
    [[nodiscard]] bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_broken = false;
};

} // namespace TextPipe
