/*
 * Builds a small PDF in memory. addPage turns each page's positioned lines into a content stream
 * and keeps it. finish writes the catalog, the page tree, two Helvetica fonts, the info
 * dictionary, and a page object with a content object for each stored page. It then writes the
 * cross-reference table from the recorded byte offsets and clears the stored pages.
 */
#include "core/pdf_writer.h"

#include <cstdio>

namespace svc {

// Parentheses and backslashes are escaped for PDF literal strings. Control bytes and 0x7f are
// dropped. Each non-ASCII UTF-8 sequence becomes one "?", so "é", which is two bytes, becomes "?".
std::string PdfWriter::escape(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            // Skip the rest of a UTF-8 sequence and mark the character as unknown.
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80)
                ++i;
            out += '?';
        }
    }
    return out;
}

// Fixed two decimals, so 10.5 is written as "10.50".
static std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

void PdfWriter::addPage(const std::vector<Line> &lines) {
    std::string s;
    for (const auto &l : lines) {
        // Each line is its own text object at absolute coordinates. F1 and F2 must match the font
        // names that finish puts in each page's resources.
        s += "BT /" + std::string(l.bold ? "F2" : "F1") + " " + num(l.size) + " Tf " + num(l.x) +
             " " + num(l.y) + " Td (" + escape(l.text) + ") Tj ET\n";
    }
    m_contents.push_back(std::move(s));
}

std::string PdfWriter::finish() {
    // Object numbers: 1 catalog, 2 page tree, 3 and 4 fonts, 5 info, then page and content pairs.
    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    // Records each object's byte offset at index n - 1, because the cross-reference table lists
    // objects by number.
    auto object = [&](int n, const std::string &body) {
        if (static_cast<int>(offsets.size()) < n)
            offsets.resize(static_cast<size_t>(n), 0);
        offsets[static_cast<size_t>(n - 1)] = out.size();
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    const int pages = static_cast<int>(m_contents.size());
    std::string kids;
    // The page objects are 6, 8, 10 and so on, and each page's content follows as the next object
    // number.
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(6 + 2 * i) + " 0 R ";

    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                  " /MediaBox [0 0 " + num(m_width) + " " + num(m_height) + "] >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
              "/Encoding /WinAnsiEncoding >>");
    object(5, "<< /Title (" + escape(m_title) + ") /Producer (toravi-service) >>");
    for (int i = 0; i < pages; ++i) {
        const int pageObj = 6 + 2 * i;
        object(pageObj, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R "
                        ">> >> /Contents " +
                            std::to_string(pageObj + 1) + " 0 R >>");
        const std::string &c = m_contents[static_cast<size_t>(i)];
        object(pageObj + 1,
               "<< /Length " + std::to_string(c.size()) + " >>\nstream\n" + c + "endstream");
    }
    const size_t xref = out.size();
    // Entry 0 is the head of the free list, so the count is the number of objects plus one. Each
    // entry is formatted to exactly 20 bytes.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
        out += buf;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // Stored pages are cleared, so a second call gives a document with no pages but the same title
    // and size.
    m_contents.clear();
    return out;
}

} // namespace svc
