/*
 * Checks the theme layer with Qt Test: how library palettes are looked up by name, their Material
 * swatches, the black-or-white foreground rule, HCT tonal palettes and light schemes from a seed,
 * the ThemeData built for a name, theme changes through the AppTheme singleton, the fixed text
 * styles, and a scan of QML sources for literal colours. Each data-driven check pairs a *_data
 * slot that adds rows with a slot of the same stem that QFETCHes them. The two change tests share
 * AppTheme::instance() and put it back on the default palette by calling changePerpusTheme() with
 * no name. The source scan needs TORAVI_FIXTURES set in the environment.
 */
#include "theme/app_text_style.h"
#include "theme/app_theme.h"
#include "theme/hct.h"
#include "theme/perpus_color.h"
#include "theme/tonal_palette.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace Qt::StringLiterals;

// Each private slot is run by QTest as one test function, in the order declared.
class TestAppTheme : public QObject {
    Q_OBJECT

private slots:
    // Lookup is by exact, case-sensitive name. A known name keeps its own colour as both primary
    // and swatch main, as in the "Riri" row with 0xFF00B14F. Null and empty names give the
    // default: primary 0xFF3DA3DC on the Light Blue swatch. Any other miss, such as "riri", "Red "
    // or "Magenta", gives primary 0xFF0288D1 (Light Blue 700) on the same swatch.
    void palettes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QRgb>("main");

        QTest::newRow("VOVUREZI") << u"VOVUREZI"_s << 0xFF793D18u << 0xFF793D18u;
        QTest::newRow("VOZ") << u"VOZ"_s << 0xFFEB6C24u << 0xFFEB6C24u;
        QTest::newRow("VADE") << u"VADE"_s << 0xFF015931u << 0xFF015931u;
        QTest::newRow("Riri") << u"Riri"_s << 0xFF00B14Fu << 0xFF00B14Fu;
        QTest::newRow("Zodedo") << u"Zodedo"_s << 0xFF158694u << 0xFF158694u;
        QTest::newRow("Zade Vezi") << u"Zade Vezi"_s << 0xFF0B62ACu << 0xFF0B62ACu;
        QTest::newRow("Vovad") << u"Vovad"_s << 0xFF00AB14u << 0xFF00AB14u;
        QTest::newRow("Pink") << u"Pink"_s << 0xFFE91E63u << 0xFFE91E63u;
        QTest::newRow("Deep Orange") << u"Deep Orange"_s << 0xFFFF5722u << 0xFFFF5722u;
        QTest::newRow("Yellow") << u"Yellow"_s << 0xFFFFEB3Bu << 0xFFFFEB3Bu;
        QTest::newRow("Blue Grey") << u"Blue Grey"_s << 0xFF607D8Bu << 0xFF607D8Bu;
        QTest::newRow("Grey") << u"Grey"_s << 0xFF9E9E9Eu << 0xFF9E9E9Eu;
        QTest::newRow("Light Blue") << u"Light Blue"_s << 0xFF3DA3DCu << 0xFF03A9F4u;
        QTest::newRow("absent") << QString() << 0xFF3DA3DCu << 0xFF03A9F4u;
        QTest::newRow("empty") << u""_s << 0xFF3DA3DCu << 0xFF03A9F4u;
        QTest::newRow("lower case") << u"light blue"_s << 0xFF0288D1u << 0xFF03A9F4u;
        QTest::newRow("own name lower case") << u"riri"_s << 0xFF0288D1u << 0xFF03A9F4u;
        QTest::newRow("trailing blank") << u"Red "_s << 0xFF0288D1u << 0xFF03A9F4u;
        QTest::newRow("unknown") << u"Magenta"_s << 0xFF0288D1u << 0xFF03A9F4u;
    }
    // The primary and the swatch's main are compared separately because they differ for the
    // default and the fallback rows.
    void palettes() {
        QFETCH(QString, name);
        QFETCH(QRgb, primary);
        QFETCH(QRgb, main);
        const PerpusColor p = AppTheme::getPerpusColor(name);
        QCOMPARE(p.color().rgba(), primary);
        QCOMPARE(p.swatch().main().rgba(), main);
    }

    // Every named row has ten shades that get darker from 50 to 900.
    void swatchesStepFromLightToDark() {
        // The starting value of 101 sits above the largest possible L* of 100, so the 50 shade
        // always passes.
        for (const QString &name : Palettes::names()) {
            const ColorSwatch s = AppTheme::getPerpusColor(name).swatch();
            double previous = 101;
            for (int shade : ColorSwatch::kShades) {
                QVERIFY2(s.shade(shade).isValid(), qPrintable(name));
                const double l = Hct::lstarOf(s.shade(shade));
                // The comparison is strict, so two shades of equal lightness fail the check, and
                // the message names the palette and the shade.
                QVERIFY2(l < previous, qPrintable(name + u' ' + QString::number(shade)));
                previous = l;
            }
        }
        // 550 is not one of the ten steps, so shade() returns an invalid QColor for it rather than
        // a blend of its neighbours.
        QVERIFY(!Palettes::lightBlue().shade(550).isValid());
        QCOMPARE(Palettes::names().size(), 26);
    }

    void materialShades_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shade");
        QTest::addColumn<QRgb>("value");
        QTest::newRow("Light Blue 700") << u"Light Blue"_s << 700 << 0xFF0288D1u;
        QTest::newRow("Red 50") << u"Red"_s << 50 << 0xFFFFEBEEu;
        QTest::newRow("Teal 900") << u"Teal"_s << 900 << 0xFF004D40u;
        QTest::newRow("Amber 300") << u"Amber"_s << 300 << 0xFFFFD54Fu;
        QTest::newRow("Brown 600") << u"Brown"_s << 600 << 0xFF6D4C41u;
        QTest::newRow("Indigo 100") << u"Indigo"_s << 100 << 0xFFC5CAE9u;
    }
    // materialSwatch reports success as a bool and fills the swatch through the pointer, so a
    // failed lookup stops the row before any shade is read.
    void materialShades() {
        QFETCH(QString, name);
        QFETCH(int, shade);
        QFETCH(QRgb, value);
        ColorSwatch s;
        QVERIFY(Palettes::materialSwatch(name, &s));
        QCOMPARE(s.shade(shade).rgba(), value);
    }

    // The split is not at mid-grey. By the formula in foregroundOnEveryLibraryColour, Yellow 500
    // comes to about 0.81 and gets black, while Amber 500 comes to about 0.59 and gets white.
    void luminance_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("Yellow 500") << QColor(0xFFEB3B) << QColor(Qt::black);
        QTest::newRow("Light Blue primary") << QColor(0x3DA3DC) << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("Amber 500") << QColor(0xFFC107) << QColor(Qt::white);
        QTest::newRow("Lime 100") << QColor(0xF0F4C3) << QColor(Qt::black);
        QTest::newRow("pale green") << QColor(0xD0FFD0) << QColor(Qt::black);
    }
    void luminance() {
        QFETCH(QColor, color);
        QFETCH(QColor, expected);
        QCOMPARE(AppTheme::calculateLuminance(color), expected);
    }

    // Text and icons on every library colour the theme knows (and on the default one): black
    // on a colour brighter than 0.75 in relative luminance, white on any other. The luminance
    // is worked out here from the sRGB channels, apart from the theme's own.
    void foregroundOnEveryLibraryColour_data() {
        QTest::addColumn<QString>("name");
        // A null name and an unknown name add the default and fallback primaries to the named
        // rows.
        QTest::newRow("(default)") << QString();
        for (const QString &name : Palettes::names())
            QTest::newRow(qPrintable(name)) << name;
        QTest::newRow("(unknown)") << u"Tidak Ada"_s;
    }
    void foregroundOnEveryLibraryColour() {
        QFETCH(QString, name);
        const ThemeData t = AppTheme::buildTheme(name);
        // Converting with toRgb() first makes redF()/greenF()/blueF() sRGB channels, whatever spec
        // the scheme colour is stored in.
        const QColor primary = t.scheme.primary.toRgb();
        // This is the sRGB transfer curve: channel values up to 0.04045 are linear and scaled by
        // 1/12.92, while higher ones use the 2.4 power curve.
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        // These are the sRGB/Rec. 709 weights for relative luminance, so green counts most and
        // blue least.
        const double luminance = 0.2126 * linear(primary.redF()) +
                                 0.7152 * linear(primary.greenF()) +
                                 0.0722 * linear(primary.blueF());
        // A luminance of exactly 0.75 still gives white.
        const QColor expected = luminance > 0.75 ? QColor(Qt::black) : QColor(Qt::white);
        // The message gives the colour and its luminance to three places, so a failing row shows
        // how close it was to the threshold.
        const QByteArray where =
            primary.name().toLatin1() + " luminance " + QByteArray::number(luminance, 'f', 3);
        QVERIFY2(t.appBarBackground == t.scheme.primary, where.constData());
        QVERIFY2(t.appBarForeground == expected, where.constData());
        // The theme's own calculateLuminance must reach the same choice as the formula worked out
        // here.
        QVERIFY2(AppTheme::calculateLuminance(primary) == expected, where.constData());
    }

    // Values of the reference implementation of the Material 3 colour utilities.
    void tonalPaletteOfBlue_data() {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QRgb>("expected");
        const QList<std::pair<int, QRgb>> tones{
            {100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF},
            {70, 0xFF9DA3FF},  {60, 0xFF7C84FF}, {50, 0xFF5A64FF}, {40, 0xFF343DFF},
            {30, 0xFF0000EF},  {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000}};
        // Each tag reads "tone N", and tones 100 and 0 are expected to be pure white and pure
        // black.
        for (const auto &[tone, value] : tones)
            QTest::addRow("tone %d", tone) << tone << value;
    }
    void tonalPaletteOfBlue() {
        QFETCH(int, tone);
        QFETCH(QRgb, expected);
        const Hct::Value blue = Hct::fromColor(QColor(0x0000FF));
        // Comparing name() strings (#rrggbb) leaves alpha out, and the palette's tone value is
        // wrapped in QColor before naming.
        QCOMPARE(QColor(TonalPalette(blue.hue, blue.chroma).tone(tone)).name(),
                 QColor(expected).name());
    }

    void schemeFromSeed() {
        // The primary equals the seed here, so the seed sits at tone 40. The blue seed's primary
        // #343dff matches tone 40 of the blue palette above.
        const ColorScheme s = ColorScheme::lightFromSeed(QColor(0x6750A4));
        QCOMPARE(s.primary.name(), u"#6750a4"_s);
        QCOMPARE(s.secondary.name(), u"#625b71"_s);
        QCOMPARE(s.tertiary.name(), u"#7e5260"_s);
        QCOMPARE(s.surface.name(), u"#fffbff"_s);
        QCOMPARE(s.onSurface.name(), u"#1c1b1e"_s);
        QCOMPARE(ColorScheme::lightFromSeed(QColor(0x0000FF)).primary.name(), u"#343dff"_s);
    }

    // Whatever the seed, a palette keeps its hue and gets lighter with the tone.
    void tonesKeepHueAndRiseInLightness_data() {
        QTest::addColumn<QString>("name");
        for (const QString &name : Palettes::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void tonesKeepHueAndRiseInLightness() {
        QFETCH(QString, name);
        const Hct::Value seed = Hct::fromColor(AppTheme::getPerpusColor(name).swatch().main());
        // Chroma is raised to at least 48, so near-neutral seeds such as Grey still give a palette
        // with colour.
        const TonalPalette palette(seed.hue, std::max(48.0, seed.chroma));
        double previous = -1;
        for (int tone : {10, 20, 30, 40, 50, 60, 70, 80, 90, 95}) {
            const QColor c = palette.tone(tone);
            const Hct::Value got = Hct::fromColor(c);
            // The measured tone must be within 1.0 of the tone asked for, and must rise strictly
            // from one step to the next.
            QVERIFY2(std::abs(got.tone - tone) < 1.0, qPrintable(QString::number(tone)));
            QVERIFY(got.tone > previous);
            previous = got.tone;
            // Hue is only checked above chroma 10 because hue is unstable for colours close to
            // grey.
            if (got.chroma > 10) {
                double dh = std::abs(got.hue - seed.hue);
                // Hue wraps at 360. For example, 359 against 1 gives a raw difference of 358,
                // which becomes 2.
                dh = std::min(dh, 360 - dh);
                QVERIFY2(dh < 3.0, qPrintable(QStringLiteral("tone %1: hue %2 vs %3")
                                                  .arg(tone)
                                                  .arg(got.hue)
                                                  .arg(seed.hue)));
            }
        }
    }

    void themeOfPalette_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("foreground");
        QTest::newRow("default") << QString() << QColor(0x3DA3DC) << QColor(Qt::white);
        QTest::newRow("Yellow") << u"Yellow"_s << QColor(0xFFEB3B) << QColor(Qt::black);
        QTest::newRow("VADE") << u"VADE"_s << QColor(0x015931) << QColor(Qt::white);
    }
    void themeOfPalette() {
        QFETCH(QString, name);
        QFETCH(QColor, primary);
        QFETCH(QColor, foreground);
        const ThemeData t = AppTheme::buildTheme(name);
        QCOMPARE(t.scheme.primary, primary);
        QCOMPARE(t.appBarBackground, primary);
        QCOMPARE(t.appBarForeground, foreground);
        // The container comes from the seed's palette, not from the replaced primary.
        QCOMPARE(t.scheme.primaryContainer,
                 ColorScheme::lightFromSeed(t.palette.swatch().main()).primaryContainer);
        // A light container (L* above 85) is expected even when the primary is dark, as with VADE.
        QVERIFY(Hct::lstarOf(t.scheme.primaryContainer) > 85);
    }

    // No window is shown, so the async change has no frame to wait for and waitFor returns once
    // the theme is applied.
    void changeWithoutWindowReturnsAtOnce() {
        auto *theme = AppTheme::instance();
        QSignalSpy changed(theme, &AppTheme::themeChanged);
        const ThemeData t = QCoro::waitFor(theme->changePerpusThemeAsync(u"Red"_s));
        // A single change emits themeChanged once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(t.scheme.primary, QColor(0xF44336));
        QCOMPARE(theme->primary(), QColor(0xF44336));
        QCOMPARE(theme->colorName(), u"Red"_s);
        // Height, background and title font do not depend on the palette and stay the same after a
        // change to Red.
        QCOMPARE(theme->appBarHeight(), 50);
        QCOMPARE(theme->background(), QColor(0xFAFAFA));
        QCOMPARE(theme->appBarTitleFont(), AppTextStyle::ts18Bold());

        // With no name, the theme returns to Light Blue at once: the spy count and primary are
        // checked right after, with no event loop in between.
        theme->changePerpusTheme();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(theme->primary(), QColor(0x3DA3DC));
        QCOMPARE(theme->colorName(), u"Light Blue"_s);
    }

    // The change finishes only after the window has drawn a frame in the new colours.
    void changeWaitsForAFrame() {
        QQuickWindow window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool drawnAfterApply = false;
        bool applied = false;
        // The window is the context object, so both connections go away when the window is
        // destroyed. This keeps the singleton from calling lambdas whose captured locals are
        // already gone.
        connect(AppTheme::instance(), &AppTheme::themeChanged, &window, [&] { applied = true; });
        // A swap counts only after themeChanged, so a frame drawn in the old colours does not
        // satisfy the test.
        connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            if (applied)
                drawnAfterApply = true;
        });
        // waitFor spins the event loop, which lets the window render while the change is pending.
        const ThemeData t = QCoro::waitFor(AppTheme::instance()->changePerpusThemeAsync(u"Teal"_s));
        QVERIFY(applied);
        QVERIFY(drawnAfterApply);
        QCOMPARE(t.scheme.primary, QColor(0x009688));
        // This resets the singleton so that later tests start from the default palette.
        AppTheme::instance()->changePerpusTheme();
    }

    // Each row's tag is also the name of a property on the AppTextStyle singleton, read in
    // textStyles.
    void textStyles_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("family");
        const QString r = u"Roboto"_s;
        QTest::newRow("ts10Light") << AppTextStyle::ts10Light() << 10 << 300 << r;
        QTest::newRow("ts10Reg") << AppTextStyle::ts10Reg() << 10 << 400 << r;
        QTest::newRow("ts10Bold") << AppTextStyle::ts10Bold() << 10 << 700 << r;
        QTest::newRow("ts12Light") << AppTextStyle::ts12Light() << 12 << 300 << r;
        QTest::newRow("ts12Reg") << AppTextStyle::ts12Reg() << 12 << 400 << r;
        QTest::newRow("ts12Bold") << AppTextStyle::ts12Bold() << 12 << 700 << r;
        QTest::newRow("ts12CBold")
            << AppTextStyle::ts12CBold() << 12 << 700 << u"Roboto Condensed"_s;
        QTest::newRow("ts14Light") << AppTextStyle::ts14Light() << 14 << 300 << r;
        QTest::newRow("ts14Reg") << AppTextStyle::ts14Reg() << 14 << 400 << r;
        QTest::newRow("ts14Bold") << AppTextStyle::ts14Bold() << 14 << 700 << r;
        QTest::newRow("ts16Reg") << AppTextStyle::ts16Reg() << 16 << 400 << r;
        QTest::newRow("ts16Bold") << AppTextStyle::ts16Bold() << 16 << 700 << r;
        QTest::newRow("ts18Reg") << AppTextStyle::ts18Reg() << 18 << 400 << r;
        QTest::newRow("ts18Bold") << AppTextStyle::ts18Bold() << 18 << 700 << r;
        QTest::newRow("ts20Bold") << AppTextStyle::ts20Bold() << 20 << 700 << r;
        QTest::newRow("ts24Bold") << AppTextStyle::ts24Bold() << 24 << 700 << r;
    }
    void textStyles() {
        QFETCH(QFont, font);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(QString, family);
        // Sizes are checked in pixels, not points. Weights 300, 400 and 700 are QFont's Light,
        // Normal and Bold.
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.family(), family);
        // The same style through the QML singleton's property of that name.
        const QVariant viaProperty = AppTextStyle::instance()->property(QTest::currentDataTag());
        QCOMPARE(viaProperty.value<QFont>(), font);
    }

    // A colour named in a screen would not follow the theme and would hide from the next change
    // of the palette: every screen and shared control takes its colours from AppTheme.
    void screensTakeTheirColoursFromTheTheme() {
        // The fixtures folder sits in tests/, beside the sources' src/.
        const QString fixtures = qEnvironmentVariable("TORAVI_FIXTURES");
        // The scan cannot locate the sources without this variable, so a missing value fails at
        // once instead of scanning nothing.
        QVERIFY2(!fixtures.isEmpty(), "TORAVI_FIXTURES is not set");
        const QString src = QDir(fixtures).absoluteFilePath(u"../../src"_s);
        QVERIFY(QFileInfo(src).isDir());
        // The pattern matches a hex colour of 3 to 8 digits inside single or double quotes, such
        // as "#FFF" or '#80FF0000'.
        const QRegularExpression hex(u"[\"']#[0-9A-Fa-f]{3,8}[\"']"_s);
        QStringList found;
        int files = 0;
        QDirIterator it(src, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            // The file is split into lines so that each hit can be reported with its 1-based line
            // number.
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (hex.match(lines[i]).hasMatch())
                    found << u"%1:%2: %3"_s.arg(QDir(src).relativeFilePath(file.fileName()))
                                 .arg(i + 1)
                                 .arg(lines[i].trimmed());
        }
        // At least eleven QML files must be read, so an empty or wrong folder cannot pass the
        // check vacuously.
        QVERIFY(files > 10);
        // All offending lines are gathered before this check, so a single failure lists every one.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

// QTEST_MAIN creates the application object that QQuickWindow needs and runs every test slot.
QTEST_MAIN(TestAppTheme)

#include "tst_app_theme.moc"
