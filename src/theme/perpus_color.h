#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

// Ten shades of one colour, 50 to 900; shade 500 is the main value.
class ColorSwatch {
    Q_GADGET
    QML_VALUE_TYPE(colorSwatch)
    Q_PROPERTY(QColor main READ main CONSTANT)

public:
    static constexpr std::array<int, 10> kShades{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};

    ColorSwatch() = default;
    explicit ColorSwatch(const std::array<QRgb, 10> &shades)
        : m_shades(shades) {}
    // Ten shades around one main value: tints towards white above it, shades towards black
    // below, the way the Material swatches step.
    static ColorSwatch around(QRgb main);

    [[nodiscard]] QColor main() const { return shade(500); }
    // Invalid colour for a shade that is not one of the ten.
    Q_INVOKABLE QColor shade(int shade) const;

    friend bool operator==(const ColorSwatch &a, const ColorSwatch &b) {
        return a.m_shades == b.m_shades;
    }

private:
    std::array<QRgb, 10> m_shades{};
};

// A library's palette: the swatch that seeds the colour scheme and the theme's primary colour.
class PerpusColor {
    Q_GADGET
    QML_VALUE_TYPE(perpusColor)
    Q_PROPERTY(ColorSwatch swatch READ swatch CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)

public:
    PerpusColor() = default;
    PerpusColor(const ColorSwatch &swatch, const QColor &color)
        : m_swatch(swatch)
        , m_color(color) {}

    [[nodiscard]] ColorSwatch swatch() const { return m_swatch; }
    [[nodiscard]] QColor color() const { return m_color; }

    friend bool operator==(const PerpusColor &a, const PerpusColor &b) {
        return a.m_swatch == b.m_swatch && a.m_color == b.m_color;
    }

private:
    ColorSwatch m_swatch;
    QColor m_color;
};

namespace Palettes {

// The Material Design swatch of that name ("Deep Orange", "Blue Grey", ...); the first argument
// is false when there is none.
[[nodiscard]] bool materialSwatch(const QString &name, ColorSwatch *out);
[[nodiscard]] ColorSwatch lightBlue();
// Every colour name that has its own row, in the order they are matched.
[[nodiscard]] QList<QString> names();
// The palette of a library colour name; a null or empty name stands for "Light Blue", an
// unknown one (the match is exact and case-sensitive) falls back to Light Blue 700.
[[nodiscard]] PerpusColor forName(const QString &name);

} // namespace Palettes
