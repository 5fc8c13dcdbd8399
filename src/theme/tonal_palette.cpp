/*
 * Turns one seed colour into a light scheme: the seed is read as hue and chroma, five palettes are
 * built around that hue plus one fixed error palette, and each role takes one tone of one palette
 * through Hct::toColor.
 */
#include "theme/tonal_palette.h"

#include "theme/hct.h"

#include <algorithm>

// Nothing is cached; each call converts the palette's hue and chroma at the given tone again.
QColor TonalPalette::tone(double tone) const {
    return Hct::toColor(m_hue, m_chroma, tone);
}

ColorScheme ColorScheme::lightFromSeed(const QColor &seed) {
    const Hct::Value s = Hct::fromColor(seed);
    // A muted seed is lifted: chroma 30 gives a primary palette of chroma 48, while chroma 70
    // keeps 70.
    const TonalPalette a1(s.hue, std::max(48.0, s.chroma));
    const TonalPalette a2(s.hue, 16.0);
    const TonalPalette a3(s.hue + 60.0, 24.0);
    const TonalPalette n1(s.hue, 4.0);
    const TonalPalette n2(s.hue, 8.0);
    // Fixed hue and chroma, so every seed gives the same error colours.
    const TonalPalette err(25.0, 84.0);

    ColorScheme c;
    // Each accent family uses the same tones: the role at 40, its "on" colour at 100, the
    // container at 90 and the text on the container at 10.
    c.primary = a1.tone(40);
    c.onPrimary = a1.tone(100);
    c.primaryContainer = a1.tone(90);
    c.onPrimaryContainer = a1.tone(10);
    c.secondary = a2.tone(40);
    c.onSecondary = a2.tone(100);
    c.secondaryContainer = a2.tone(90);
    c.onSecondaryContainer = a2.tone(10);
    c.tertiary = a3.tone(40);
    c.onTertiary = a3.tone(100);
    c.tertiaryContainer = a3.tone(90);
    c.onTertiaryContainer = a3.tone(10);
    c.error = err.tone(40);
    c.onError = err.tone(100);
    c.errorContainer = err.tone(90);
    c.onErrorContainer = err.tone(10);
    c.background = n1.tone(99);
    c.onBackground = n1.tone(10);
    c.surface = n1.tone(99);
    c.onSurface = n1.tone(10);
    c.surfaceVariant = n2.tone(90);
    c.onSurfaceVariant = n2.tone(30);
    c.outline = n2.tone(50);
    c.outlineVariant = n2.tone(80);
    c.shadow = n1.tone(0);
    c.scrim = n1.tone(0);
    c.inverseSurface = n1.tone(20);
    c.onInverseSurface = n1.tone(95);
    c.inversePrimary = a1.tone(80);
    return c;
}
