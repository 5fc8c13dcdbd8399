#pragma once

#include <QImage>
#include <QRgb>

// How a rendered page is coloured for reading: as printed, dark for reading at night, or on warm
// paper. The colouring is done where the page is rendered, so a page on screen is never
// recoloured on the UI thread.
enum class PageTint { Day = 0, Night = 1, Sepia = 2 };

namespace PageTinting {

// Night: the lightness of each pixel is turned over while its hue and saturation stay, so white
// paper becomes dark, black text light, and a red figure stays red (a plain inversion would turn
// it cyan and photos into negatives). The result is squeezed between a dark grey and a light
// grey, which is easier on the eyes than pure black and white.
// Sepia: each channel multiplied by a warm paper tone; black text stays black.
[[nodiscard]] QRgb tintPixel(QRgb pixel, PageTint tint);

// The page image coloured for `tint`, opaque (the image itself for Day).
[[nodiscard]] QImage tinted(QImage image, PageTint tint);

} // namespace PageTinting
