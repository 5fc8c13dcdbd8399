/*
 * Draws the demo images as PNG data. renderImage picks a drawer by kind. Each drawer reads a hue
 * and a text from the stored JSON, with defaults when they are absent. It paints shapes and
 * gradients on a Canvas, then writes centred pixel-font text. Text is first passed through
 * printable, so only characters the font has reach drawText.
 */
#include "core/asset_render.h"

#include "core/demo_text.h"
#include "core/png_writer.h"

#include <cctype>

namespace svc {

namespace {

using Rgb = Canvas::Rgb;
constexpr Rgb kWhite{255, 255, 255};

// Only what the pixel font can draw, in capitals.
std::string printable(const std::string &s) {
    std::string out;
    for (char c : s) {
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((up >= 'A' && up <= 'Z') || (up >= '0' && up <= '9') || up == '-' || up == '.' ||
            up == ' ')
            out += up;
    }
    return out;
}

// Integer halving of the spare width. On a 240-wide canvas, text 100 wide starts at x 70. Text
// wider than the canvas gets a negative x.
void centredText(Canvas &c, int y, const std::string &text, int scale, Rgb colour) {
    const int w = Canvas::textWidth(text, scale);
    c.drawText((c.width() - w) / 2, y, text, scale, colour);
}

std::string cover(const json &params) {
    const double hue = params.value("hue", 200.0);
    Canvas c(240, 360, {0, 0, 0});
    c.verticalGradient(hsv(hue, 0.45, 0.92), hsv(hue + 35, 0.75, 0.45));
    const int pattern = params.value("pattern", 0);
    for (int i = 0; i < 6; ++i) {
        // The pattern number shifts where the six circles fall. With pattern 0 and i 1, the radius
        // is 14 + 7 = 21 and the centre is (83, 71). Radii stay within 14..43, x within 30..219,
        // and y within 30..169.
        const int r = 14 + ((i * 7 + pattern * 5) % 30);
        c.fillCircle(30 + ((i * 53 + pattern * 17) % 190), 30 + ((i * 41 + pattern * 29) % 140), r,
                     hsv(hue + 20 * i, 0.35, 0.98));
    }
    c.fillRect(16, 196, 208, 120, kWhite);
    // Titles wrap at 16 characters, and at most four lines are drawn, 20 pixels apart from y 208.
    // The last one, at 268, stays inside the white box spanning 196..316.
    const auto lines = demo::wrap(printable(params.value("title", std::string())), 16);
    int y = 208;
    for (size_t i = 0; i < lines.size() && i < 4; ++i) {
        centredText(c, y, lines[i], 2, hsv(hue + 35, 0.8, 0.35));
        y += 20;
    }
    centredText(c, 336, printable(params.value("author", std::string())), 1, kWhite);
    return c.png();
}

std::string logo(const json &params) {
    const double hue = params.value("hue", 200.0);
    Canvas c(160, 160, kWhite);
    c.fillCircle(80, 80, 78, hsv(hue, 0.7, 0.75));
    c.fillCircle(80, 80, 60, kWhite);
    // The four-character cut is applied after filtering, so skipped characters do not use up
    // places.
    centredText(c, 70, printable(params.value("text", std::string("T"))).substr(0, 4), 4,
                hsv(hue, 0.8, 0.5));
    return c.png();
}

std::string banner(const json &params) {
    const double hue = params.value("hue", 200.0);
    Canvas c(800, 320, {0, 0, 0});
    c.verticalGradient(hsv(hue, 0.6, 0.85), hsv(hue + 40, 0.8, 0.5));
    for (int i = 0; i < 8; ++i)
        c.fillCircle(60 + i * 100, (i % 2) ? 40 : 290, 30 + (i * 13) % 40,
                     hsv(hue + 15 * i, 0.3, 0.95));
    const auto lines = demo::wrap(printable(params.value("text", std::string())), 22);
    // The block starts higher the more lines there are. Two lines start at 160 - 44 = 116 and then
    // at 161, with 45 pixels between lines.
    int y = 160 - static_cast<int>(lines.size()) * 22;
    for (const auto &l : lines) {
        centredText(c, y, l, 5, kWhite);
        y += 45;
    }
    return c.png();
}

std::string icon(const json &params) {
    const double hue = params.value("hue", 200.0);
    // Shown on cards of the library's colours: only the badge itself is drawn.
    Canvas c = Canvas::transparent(96, 96);
    c.fillCircle(48, 48, 46, hsv(hue, 0.6, 0.85));
    c.fillCircle(48, 48, 34, hsv(hue, 0.25, 1.0));
    centredText(c, 34, printable(params.value("text", std::string("?"))).substr(0, 2), 4,
                hsv(hue, 0.8, 0.45));
    return c.png();
}

} // namespace

// Any kind other than cover, logo or banner is drawn as an icon.
std::string renderImage(const std::string &kind, const json &params) {
    if (kind == "cover")
        return cover(params);
    if (kind == "logo")
        return logo(params);
    if (kind == "banner")
        return banner(params);
    return icon(params);
}

} // namespace svc
