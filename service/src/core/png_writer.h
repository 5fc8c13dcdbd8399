#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace svc {

// An RGB canvas with a few drawing operations and a PNG encoder (zlib for the image data). A
// transparent canvas starts see-through and is written with an alpha channel: only what is drawn
// on it covers what the picture is shown on.
class Canvas {
public:
    struct Rgb {
        std::uint8_t r = 0, g = 0, b = 0;
    };

    Canvas(int width, int height, Rgb fill);
    [[nodiscard]] static Canvas transparent(int width, int height);

    void fillRect(int x, int y, int w, int h, Rgb c);
    void fillCircle(int cx, int cy, int radius, Rgb c);
    void verticalGradient(Rgb top, Rgb bottom);
    // Text in a small built-in 5x7 pixel font (capitals, digits, a few signs), scaled up.
    void drawText(int x, int y, const std::string &text, int scale, Rgb c);
    [[nodiscard]] static int textWidth(const std::string &text, int scale);

    [[nodiscard]] std::string png() const;

    [[nodiscard]] int width() const { return m_w; }
    [[nodiscard]] int height() const { return m_h; }

private:
    void set(int x, int y, Rgb c);
    int m_w;
    int m_h;
    std::vector<std::uint8_t> m_px;
    // Empty for an opaque canvas.
    std::vector<std::uint8_t> m_alpha;
};

// Hue 0-360, saturation and value 0-1.
[[nodiscard]] Canvas::Rgb hsv(double h, double s, double v);

} // namespace svc
