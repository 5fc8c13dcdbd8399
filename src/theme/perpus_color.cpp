/*
 * Supplies named colour swatches, each a ten-step ramp indexed by shade, plus a primary colour for
 * each name. Fixed ten-colour tables come from kMaterial. Entries in kOwn carry one main value,
 * and `ColorSwatch::around` grows its ramp by mixing towards white and black. `Palettes::forName`
 * resolves a name by checking kOwn first, then the Light Blue special case, then kMaterial, and
 * falls back to Light Blue for empty or unknown names.
 */
#include "theme/perpus_color.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct NamedSwatch {
    QLatin1StringView name;
    // Ten colours ordered from shade 50 to 900, so index 5 is shade 500.
    std::array<QRgb, 10> shades;
};

// The Material Design colour swatches, shades 50 to 900.
constexpr NamedSwatch kMaterial[] = {
    {"Pink"_L1,
     {0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63, 0xFFD81B60,
      0xFFC2185B, 0xFFAD1457, 0xFF880E4F}},
    {"Red"_L1,
     {0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336, 0xFFE53935,
      0xFFD32F2F, 0xFFC62828, 0xFFB71C1C}},
    {"Deep Orange"_L1,
     {0xFFFBE9E7, 0xFFFFCCBC, 0xFFFFAB91, 0xFFFF8A65, 0xFFFF7043, 0xFFFF5722, 0xFFF4511E,
      0xFFE64A19, 0xFFD84315, 0xFFBF360C}},
    {"Orange"_L1,
     {0xFFFFF3E0, 0xFFFFE0B2, 0xFFFFCC80, 0xFFFFB74D, 0xFFFFA726, 0xFFFF9800, 0xFFFB8C00,
      0xFFF57C00, 0xFFEF6C00, 0xFFE65100}},
    {"Amber"_L1,
     {0xFFFFF8E1, 0xFFFFECB3, 0xFFFFE082, 0xFFFFD54F, 0xFFFFCA28, 0xFFFFC107, 0xFFFFB300,
      0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00}},
    {"Yellow"_L1,
     {0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176, 0xFFFFEE58, 0xFFFFEB3B, 0xFFFDD835,
      0xFFFBC02D, 0xFFF9A825, 0xFFF57F17}},
    {"Lime"_L1,
     {0xFFF9FBE7, 0xFFF0F4C3, 0xFFE6EE9C, 0xFFDCE775, 0xFFD4E157, 0xFFCDDC39, 0xFFC0CA33,
      0xFFAFB42B, 0xFF9E9D24, 0xFF827717}},
    {"Light Green"_L1,
     {0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A, 0xFF7CB342,
      0xFF689F38, 0xFF558B2F, 0xFF33691E}},
    {"Green"_L1,
     {0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50, 0xFF43A047,
      0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20}},
    {"Teal"_L1,
     {0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688, 0xFF00897B,
      0xFF00796B, 0xFF00695C, 0xFF004D40}},
    {"Cyan"_L1,
     {0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4, 0xFF00ACC1,
      0xFF0097A7, 0xFF00838F, 0xFF006064}},
    {"Blue"_L1,
     {0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3, 0xFF1E88E5,
      0xFF1976D2, 0xFF1565C0, 0xFF0D47A1}},
    {"Indigo"_L1,
     {0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5, 0xFF3949AB,
      0xFF303F9F, 0xFF283593, 0xFF1A237E}},
    {"Purple"_L1,
     {0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0, 0xFF8E24AA,
      0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C}},
    {"Deep Purple"_L1,
     {0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7, 0xFF5E35B1,
      0xFF512DA8, 0xFF4527A0, 0xFF311B92}},
    {"Blue Grey"_L1,
     {0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B, 0xFF546E7A,
      0xFF455A64, 0xFF37474F, 0xFF263238}},
    {"Brown"_L1,
     {0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548, 0xFF6D4C41,
      0xFF5D4037, 0xFF4E342E, 0xFF3E2723}},
    {"Grey"_L1,
     {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFBDBDBD, 0xFF9E9E9E, 0xFF757575,
      0xFF616161, 0xFF424242, 0xFF212121}},
    {"Light Blue"_L1,
     {0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4, 0xFF039BE5,
      0xFF0288D1, 0xFF0277BD, 0xFF01579B}},
};

struct OwnColor {
    QLatin1StringView name;
    QRgb main;
};

// The libraries' own colours; their swatches are grown around the main value.
constexpr OwnColor kOwn[] = {
    {"VOVUREZI"_L1, 0xFF793D18}, {"VOZ"_L1, 0xFFEB6C24},    {"VADE"_L1, 0xFF015931},
    {"Riri"_L1, 0xFF00B14F},     {"Zodedo"_L1, 0xFF158694}, {"Zade Vezi"_L1, 0xFF0B62AC},
    {"Vovad"_L1, 0xFF00AB14},
};

constexpr auto kLightBlueName = "Light Blue"_L1;
// The primary reported for the Light Blue entry, taken in place of a shade from its swatch.
constexpr QRgb kLightBluePrimary = 0xFF3DA3DC;

QRgb mix(QRgb from, QRgb to, double t) {
    // Per-channel linear interpolation; adding 0.5 before truncation rounds the non-negative
    // results half up. qRgb also makes the result fully opaque.
    auto ch = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return qRgb(ch(qRed(from), qRed(to)), ch(qGreen(from), qGreen(to)), ch(qBlue(from), qBlue(to)));
}

} // namespace

ColorSwatch ColorSwatch::around(QRgb main) {
    // Share of white for 50..400 and of black for 600..900.
    constexpr double tints[] = {0.9, 0.8, 0.6, 0.4, 0.2};
    // A channel of 100 becomes 100 + 155 × 0.9 = 239.5 → 240 at index 0, and 100 − 100 × 0.48 = 52
    // at index 9.
    constexpr double shades[] = {0.12, 0.24, 0.36, 0.48};
    std::array<QRgb, 10> s{};
    for (int i = 0; i < 5; ++i)
        s[i] = mix(main, 0xFFFFFFFF, tints[i]);
    // Forces full opacity so the main colour matches the mixed entries, which qRgb already makes
    // opaque.
    s[5] = main | 0xFF000000;
    for (int i = 0; i < 4; ++i)
        s[6 + i] = mix(main, 0xFF000000, shades[i]);
    return ColorSwatch(s);
}

QColor ColorSwatch::shade(int shade) const {
    // Linear search of kShades for the requested shade; the matching position indexes m_shades,
    // and an unknown shade yields an invalid default QColor.
    const auto it = std::find(kShades.begin(), kShades.end(), shade);
    if (it == kShades.end())
        return {};
    return QColor::fromRgb(m_shades[static_cast<size_t>(it - kShades.begin())]);
}

bool Palettes::materialSwatch(const QString &name, ColorSwatch *out) {
    // Exact, case-sensitive match; out is written only on success.
    for (const auto &m : kMaterial)
        if (name == m.name) {
            *out = ColorSwatch(m.shades);
            return true;
        }
    return false;
}

ColorSwatch Palettes::lightBlue() {
    // Built on first call and then reused; the assert fires only in debug builds if the Light Blue
    // entry is absent.
    static const ColorSwatch swatch = [] {
        ColorSwatch s;
        [[maybe_unused]] const bool found = materialSwatch(kLightBlueName, &s);
        Q_ASSERT(found);
        return s;
    }();
    return swatch;
}

QList<QString> Palettes::names() {
    QList<QString> all;
    // Own names come first, then the table names, each group in table order.
    for (const auto &o : kOwn)
        all << o.name;
    for (const auto &m : kMaterial)
        all << m.name;
    return all;
}

PerpusColor Palettes::forName(const QString &name) {
    // An empty name selects Light Blue.
    const QString key = name.isEmpty() ? QString(kLightBlueName) : name;
    // kOwn is searched first, so a name in both tables resolves to the own colour.
    for (const auto &o : kOwn)
        if (key == o.name)
            return {ColorSwatch::around(o.main), QColor::fromRgb(o.main)};
    if (key == kLightBlueName)
        return {lightBlue(), QColor::fromRgb(kLightBluePrimary)};
    ColorSwatch s;
    if (materialSwatch(key, &s))
        return {s, s.main()};
    // Unknown names get the Light Blue swatch, with its shade 700 as the primary.
    return {lightBlue(), lightBlue().shade(700)};
}
