#pragma once

#include <QColor>

// Hue, chroma and tone: the colour space of the Material 3 tonal palettes. Hue and chroma
// come from the CAM16 appearance model under the standard sRGB viewing conditions, tone is
// CIE L*. Any sRGB colour has one HCT value; an HCT request outside the sRGB gamut is met by
// the in-gamut colour of the same hue and tone with the highest reachable chroma.
namespace Hct {

struct Value {
    double hue = 0;    // degrees, [0, 360)
    double chroma = 0; // CAM16 chroma
    double tone = 0;   // L*, [0, 100]
};

[[nodiscard]] Value fromColor(const QColor &color);
[[nodiscard]] QColor toColor(double hue, double chroma, double tone);

// CIE L* of a colour, and the grey of a given L*.
[[nodiscard]] double lstarOf(const QColor &color);
[[nodiscard]] QColor greyOfLstar(double lstar);

} // namespace Hct
