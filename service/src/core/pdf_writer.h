#pragma once

#include <string>
#include <vector>

namespace svc {

// A minimal PDF 1.4 writer: pages of plain text set in the standard Helvetica fonts, so the text
// is real and searchable and no font has to be embedded. Text is Latin-1 (WinAnsi); anything else
// is written as "?".
class PdfWriter {
public:
    struct Line {
        double x = 0;
        double y = 0;
        double size = 11;
        bool bold = false;
        std::string text;
    };

    PdfWriter(double width, double height)
        : m_width(width)
        , m_height(height) {}

    void addPage(const std::vector<Line> &lines);
    void setTitle(const std::string &title) { m_title = title; }
    // The whole document; the writer may not be used afterwards.
    [[nodiscard]] std::string finish();

    [[nodiscard]] static std::string escape(const std::string &text);

private:
    double m_width;
    double m_height;
    std::string m_title;
    std::vector<std::string> m_contents;
};

} // namespace svc
