/*
 * Draws into an in-memory RGB buffer and encodes it as a PNG. Every drawing call ends in set,
 * which clips to the canvas and, on a transparent canvas, marks the pixel opaque in the parallel
 * alpha buffer; fillRect, fillCircle, verticalGradient and drawText are all built on it. png lays
 * the rows out as unfiltered scanlines, deflates them with zlib and wraps them in IHDR, IDAT and
 * IEND chunks. hsv is a free helper that turns hue, saturation and value into an Rgb for callers
 * picking colours.
 */
#include "core/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace svc {

namespace {

// 5x7 glyphs, rows top to bottom, '1' = ink.
const std::map<char, const char *> &glyphs() {
    // Each string has 35 characters, five per row for seven rows, read as rows[row * 5 + col] by
    // drawText; the map is built once on first call. Only upper-case letters are keys, so callers
    // upper-case before looking up.
    static const std::map<char, const char *> g = {
        {'A', "01110100011000111111100011000110001"}, {'B', "11110100011000111110100011000111110"},
        {'C', "01110100011000010000100001000101110"}, {'D', "11110100011000110001100011000111110"},
        {'E', "11111100001000011110100001000011111"}, {'F', "11111100001000011110100001000010000"},
        {'G', "01110100011000010111100011000101111"}, {'H', "10001100011000111111100011000110001"},
        {'I', "01110001000010000100001000010001110"}, {'J', "00111000100001000010000101001001100"},
        {'K', "10001100101010011000101001001010001"}, {'L', "10000100001000010000100001000011111"},
        {'M', "10001110111010110101100011000110001"}, {'N', "10001100011100110101100111000110001"},
        {'O', "01110100011000110001100011000101110"}, {'P', "11110100011000111110100001000010000"},
        {'Q', "01110100011000110001101011001001101"}, {'R', "11110100011000111110101001001010001"},
        {'S', "01111100001000001110000010000111110"}, {'T', "11111001000010000100001000010000100"},
        {'U', "10001100011000110001100011000101110"}, {'V', "10001100011000110001100010101000100"},
        {'W', "10001100011000110101101011010101010"}, {'X', "10001100010101000100010101000110001"},
        {'Y', "10001100011000101010001000010000100"}, {'Z', "11111000010001000100010001000011111"},
        {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
        {'2', "01110100010000100010001000100011111"}, {'3', "11111000100010000010000011000101110"},
        {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
        {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
        {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
        {'-', "00000000000000011111000000000000000"}, {'.', "00000000000000000000000000110001100"},
        {' ', "00000000000000000000000000000000000"}, {'?', "01110100010000100010001000000000100"},
    };
    return g;
}

// Appends v big-endian, most significant byte first, as PNG needs for chunk lengths, CRCs and the
// IHDR sizes.
void putU32(std::string &s, std::uint32_t v) {
    s += static_cast<char>((v >> 24) & 0xff);
    s += static_cast<char>((v >> 16) & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
    s += static_cast<char>(v & 0xff);
}

// Writes one PNG chunk: the 4-byte data length, then type and data, then a CRC-32 computed over
// type and data together but not over the length. type must point to at least four characters.
void chunk(std::string &out, const char *type, const std::string &data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string td = std::string(type, 4) + data;
    out += td;
    putU32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(td.data()),
                                                 static_cast<uInt>(td.size()))));
}

} // namespace

// The pixel buffer holds three bytes per pixel in row order; the fill colour is painted over it.
// m_alpha stays empty, so this canvas is opaque.
Canvas::Canvas(int width, int height, Rgb fill)
    : m_w(width)
    , m_h(height)
    , m_px(static_cast<size_t>(width * height * 3)) {
    fillRect(0, 0, width, height, fill);
}

Canvas Canvas::transparent(int width, int height) {
    Canvas c(width, height, {});
    // The alpha buffer is created after the constructor's fill, so that fill leaves every pixel at
    // alpha 0; only later drawing through set raises a pixel to 0xff.
    c.m_alpha.assign(static_cast<size_t>(width * height), 0);
    return c;
}

// Out-of-range coordinates are dropped silently, which lets the shape routines draw past the
// edges. Alpha is all-or-nothing: a drawn pixel becomes fully opaque.
void Canvas::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    if (!m_alpha.empty())
        m_alpha[static_cast<size_t>(y * m_w + x)] = 0xff;
    const size_t i = static_cast<size_t>((y * m_w + x) * 3);
    m_px[i] = c.r;
    m_px[i + 1] = c.g;
    m_px[i + 2] = c.b;
}

// Clamps the rectangle to the canvas before looping, so a zero or negative width or height draws
// nothing.
void Canvas::fillRect(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(m_h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(m_w, x + w); ++xx)
            set(xx, yy, c);
}

// Scans the bounding square and keeps points whose squared distance is within radius squared, edge
// included; radius 0 draws only the centre pixel. Points off the canvas are clipped by set.
void Canvas::fillCircle(int cx, int cy, int radius, Rgb c) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                set(x, y, c);
}

void Canvas::verticalGradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < m_h; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row; a one-row canvas takes the top
        // colour.
        const double t = m_h > 1 ? static_cast<double>(y) / (m_h - 1) : 0;
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            // The difference is computed in int, so a falling channel works: top 200, bottom 100
            // and t 0.5 give 200 - 50 = 150.
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        fillRect(0, y, m_w, 1, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
}

// Each glyph takes five columns plus one gap column, and the trailing gap is not counted: "AB" at
// scale 2 is 2 * 6 * 2 - 2 = 22 pixels.
int Canvas::textWidth(const std::string &text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void Canvas::drawText(int x, int y, const std::string &text, int scale, Rgb c) {
    const auto &g = glyphs();
    for (char ch : text) {
        // Lower-case letters are drawn as capitals; any character without a glyph falls back to
        // '?'.
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        auto it = g.find(up);
        const char *rows = it == g.end() ? g.at('?') : it->second;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row * 5 + col] == '1')
                    fillRect(x + col * scale, y + row * scale, scale, scale, c);
        // Advances by the same six columns per character that textWidth counts.
        x += 6 * scale;
    }
}

std::string Canvas::png() const {
    const bool alpha = !m_alpha.empty();
    const int channels = alpha ? 4 : 3;
    std::string raw;
    // Each scanline is one filter-type byte followed by width times channels bytes.
    raw.reserve(static_cast<size_t>((m_w * channels + 1) * m_h));
    for (int y = 0; y < m_h; ++y) {
        raw += '\0'; // no filter
        if (!alpha) {
            // Opaque rows are copied straight from the RGB buffer; transparent rows interleave
            // each pixel's alpha byte to form RGBA.
            raw.append(reinterpret_cast<const char *>(&m_px[static_cast<size_t>(y * m_w * 3)]),
                       static_cast<size_t>(m_w * 3));
            continue;
        }
        for (int x = 0; x < m_w; ++x) {
            const size_t i = static_cast<size_t>(y * m_w + x);
            raw.append(reinterpret_cast<const char *>(&m_px[i * 3]), 3);
            raw += static_cast<char>(m_alpha[i]);
        }
    }
    // compressBound gives the largest size compress2 can produce; compress2 then sets len to the
    // real size, to which z is trimmed. Level 9 is zlib's strongest compression.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::string z(len, '\0');
    if (compress2(reinterpret_cast<Bytef *>(z.data()), &len,
                  reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size()),
                  9) != Z_OK)
        throw std::runtime_error("png compression failed");
    z.resize(len);

    // The fixed eight-byte PNG signature.
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putU32(ihdr, static_cast<std::uint32_t>(m_w));
    putU32(ihdr, static_cast<std::uint32_t>(m_h));
    ihdr += '\x08';                  // bit depth
    ihdr += alpha ? '\x06' : '\x02'; // truecolour with or without alpha
    // Compression, filter and interlace methods, all 0: deflate, per-row filter type, no
    // interlacing.
    ihdr += std::string(3, '\0');
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

// HSV to RGB: c is the chroma, x the middle component and m lifts all three so the largest reaches
// v. Hue is wrapped into [0, 360), so -30 becomes 330. For h 120, s 1, v 1 the third branch gives
// g = c = 1 and b = x = 0, returning (0, 255, 0).
Canvas::Rgb hsv(double h, double s, double v) {
    h = std::fmod(h, 360.0);
    if (h < 0)
        h += 360.0;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    auto to8 = [m](double t) { return static_cast<std::uint8_t>(std::lround((t + m) * 255)); };
    return {to8(r), to8(g), to8(b)};
}

} // namespace svc
