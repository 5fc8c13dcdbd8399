#include "reader/page_tint.h"

#include <QPainter>

#include <algorithm>

namespace PageTinting {

namespace {

// The darkest and lightest greys of a night page.
constexpr int kNightFloor = 30;
constexpr int kNightCeiling = 222;
// The warm paper tone of a sepia page.
constexpr int kSepiaRed = 244;
constexpr int kSepiaGreen = 232;
constexpr int kSepiaBlue = 206;

int squeezed(int channel) {
    return kNightFloor + channel * (kNightCeiling - kNightFloor) / 255;
}

} // namespace

QRgb tintPixel(QRgb pixel, PageTint tint) {
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    switch (tint) {
    case PageTint::Day:
        return pixel;
    case PageTint::Night: {
        // In HSL, with hue and saturation fixed, every channel moves by the same amount when the
        // lightness L = (max + min) / 2 becomes 1 - L: by 1 - max - min.
        const int shift = 255 - std::max({r, g, b}) - std::min({r, g, b});
        return qRgba(squeezed(r + shift), squeezed(g + shift), squeezed(b + shift), qAlpha(pixel));
    }
    case PageTint::Sepia:
        return qRgba(r * kSepiaRed / 255, g * kSepiaGreen / 255, b * kSepiaBlue / 255,
                     qAlpha(pixel));
    }
    return pixel;
}

QImage tinted(QImage image, PageTint tint) {
    if (tint == PageTint::Day || image.isNull())
        return image;
    // The page is rendered on a transparent ground: laid on white paper first, so that the
    // paper is coloured too and the edges of the letters blend with it.
    if (image.hasAlphaChannel() || image.format() != QImage::Format_RGB32) {
        QImage paper(image.size(), QImage::Format_RGB32);
        paper.setDevicePixelRatio(image.devicePixelRatio());
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(QPoint(0, 0), image);
        painter.end();
        image = std::move(paper);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = tintPixel(line[x], tint);
    }
    return image;
}

} // namespace PageTinting
