/*
 * Converts between sRGB colours and HCT, where hue and chroma come from the CAM16 appearance model
 * and tone is CIE L*. `fromColor` runs the forward model, and `lstarOf` supplies the tone.
 * `toColor` first tries a few Newton steps on J (`findResultByJ`) to hit the exact hue, chroma and
 * luminance. If that leaves the gamut, it falls back to `bisectToLimit`, which finds where the
 * constant-luminance slice of the RGB cube meets the target hue. All model parameters live in one
 * `ViewingConditions` object that `vc()` builds lazily and every conversion shares.
 */
#include "theme/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// Maps linear sRGB on a 0..100 scale to XYZ; its middle row is the luminance weighting that
// `nthVertex`, `findResultByJ` and `lstarOf` use for Y.
constexpr Mat3 kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
constexpr Mat3 kXyzToCam16Rgb{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};
// White is scaled so Y = 100, matching the 0..100 linear scale used throughout.
constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

Vec3 mul(const Mat3 &m, const Vec3 &v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 mul(const Mat3 &a, const Mat3 &b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

// Adjugate divided by determinant; only applied once, to invert `scaledDiscountFromLinrgb`.
Mat3 inverse(const Mat3 &m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{
        {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
        {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det},
    }};
}

// Returns 0 for 0, so a zero cone response stays zero through chromaticAdaptation.
double signum(double x) {
    return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
}

double sanitizeDegrees(double deg) {
    // fmod keeps the sign of its argument, so negatives are shifted up: -30 gives 330, 725 gives
    // 5.
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

double sanitizeRadians(double angle) {
    // Adding 8π lets inputs down to -8π land in [0, 2π): -π/2 becomes 7.5π, then 1.5π.
    return std::fmod(angle + kPi * 8, kPi * 2);
}

// sRGB transfer functions; linear components are on a 0..100 scale.
double linearized(int component) {
    // Code 0 gives 0 and 255 gives 100; below the threshold the sRGB curve is linear.
    const double n = component / 255.0;
    return (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
}

// Unrounded 0..255 code value; bisectToLimit needs the fraction to locate the boundaries between
// codes.
double trueDelinearized(double linear) {
    const double n = linear / 100.0;
    const double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return d * 255.0;
}

int delinearized(double linear) {
    // Rounding and clamping keep a linear value slightly outside 0..100 on a valid 8-bit code.
    return std::clamp(static_cast<int>(std::lround(trueDelinearized(linear))), 0, 255);
}

constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

// Inverse of L*: L* 50 gives (66/116)³ ≈ 0.1842, so Y ≈ 18.42.
double yFromLstar(double lstar) {
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

// The standard viewing conditions: D65 white, an adapting luminance of a mid-grey background
// under 200 lux, average surround, no discounting of the illuminant.
struct ViewingConditions {
    // CAM16 parameters shared by fromColor, hueOf and findResultByJ; aw is the achromatic response
    // of white and divides every J computation.
    double n, aw, nbb, ncb, c, nc, fl, z;
    Vec3 rgbD;
    Mat3 scaledDiscountFromLinrgb, linrgbFromScaledDiscount;

    ViewingConditions() {
        // (200/π) × 18.42 / 100 ≈ 11.73.
        const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
        const double backgroundLstar = 50.0;
        const double surround = 2.0;
        const Vec3 w = mul(kXyzToCam16Rgb, kWhitePointD65);
        // Surround 2 gives f = 1.0, so c = 0.59 + 0.1 × 1.0 = 0.69 and nc = 1.0.
        const double f = 0.8 + surround / 10.0;
        c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0)
                     : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
        // Degree of adaptation, clamped to [0, 1]; rgbD then scales each cone channel part of the
        // way towards normalising the white to 100.
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        nc = f;
        for (int i = 0; i < 3; ++i)
            rgbD[i] = d * (100.0 / w[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        // n ≈ 18.42 / 100 ≈ 0.184, so z ≈ 1.48 + 0.429 ≈ 1.91.
        n = yFromLstar(backgroundLstar) / kWhitePointD65[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        Vec3 rgbA{};
        for (int i = 0; i < 3; ++i) {
            const double factor = std::pow(fl * rgbD[i] * w[i] / 100.0, 0.42);
            rgbA[i] = 400.0 * factor / (factor + 27.13);
        }
        aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

        // Linear sRGB straight to the cone responses before compression, with the adaptation
        // and luminance factors folded in; the solver works in this space.
        Mat3 scale{};
        // The diagonal applies the same fl·rgbD/100 factor that fromColor applies per channel, so
        // hues from hueOf and findResultByJ agree with fromColor.
        for (int i = 0; i < 3; ++i)
            scale[i][i] = fl * rgbD[i] / 100.0;
        scaledDiscountFromLinrgb = mul(scale, mul(kXyzToCam16Rgb, kSrgbToXyz));
        linrgbFromScaledDiscount = inverse(scaledDiscountFromLinrgb);
    }
};

// Function-local static: built on first use, with initialisation that C++ makes thread-safe, and
// never rebuilt.
const ViewingConditions &vc() {
    static const ViewingConditions conditions;
    return conditions;
}

double chromaticAdaptation(double component) {
    // Response compression; the sign is kept so negative cone responses compress symmetrically.
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted) {
    const double a = std::abs(adapted);
    // When |adapted| reaches 400 the denominator turns non-positive; max clamps the base to 0
    // instead of taking a power of a negative number.
    const double base = std::max(0.0, 27.13 * a / (400.0 - a));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

QColor colorFromLinrgb(const Vec3 &linrgb) {
    return QColor(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 linrgbOf(const QColor &color) {
    const QColor c = color.toRgb();
    return {linearized(c.red()), linearized(c.green()), linearized(c.blue())};
}

// Hue angle (radians) of a linear sRGB colour.
double hueOf(const Vec3 &linrgb) {
    // Same opponent a/b formulas as fromColor, so hues found here compare directly with requested
    // ones.
    const Vec3 sd = mul(vc().scaledDiscountFromLinrgb, linrgb);
    const double rA = chromaticAdaptation(sd[0]);
    const double gA = chromaticAdaptation(sd[1]);
    const double bA = chromaticAdaptation(sd[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    // Result is in (-π, π]; callers only compare hues through sanitizeRadians, so this range needs
    // no normalising.
    return std::atan2(b, a);
}

// True when, turning counterclockwise from a, b comes before c: (0, 1, 2) is true and (0, 2, 1) is
// false.
bool areInCyclicOrder(double a, double b, double c) {
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// Sentinel for an edge the luminance plane misses; callers test only its first component for < 0.
constexpr Vec3 kNone{-1, -1, -1};

// The n-th of the twelve edges of the RGB cube, cut by the plane of luminance y.
Vec3 nthVertex(double y, int n) {
    const double kR = kSrgbToXyz[1][0], kG = kSrgbToXyz[1][1], kB = kSrgbToXyz[1][2];
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    auto bounded = [](double x) { return 0.0 <= x && x <= 100.0; };
    if (n < 4) {
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return bounded(r) ? Vec3{r, coordA, coordB} : kNone;
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return bounded(g) ? Vec3{coordB, g, coordA} : kNone;
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return bounded(b) ? Vec3{coordA, coordB, b} : kNone;
}

// The two corners of the constant-luminance polygon between which the target hue lies.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue) {
    Vec3 left = kNone, right = kNone;
    double leftHue = 0, rightHue = 0;
    bool initialized = false, uncut = true;
    // The first cut vertex seeds both ends and the second is always taken. After that, a vertex is
    // used only if its hue lies between left and right, which narrows the pair around targetHue.
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // The target lies between left and mid, so mid becomes the new right end; otherwise it
            // becomes the new left end.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

Vec3 lerp(const Vec3 &a, double t, const Vec3 &b) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// Linear value (0..100) of the boundary between two 8-bit sRGB codes.
double criticalPlane(int i) {
    // Same curve as linearized but at code i + 0.5, so plane i separates codes i and i + 1; plane
    // 127 sits at n = 0.5.
    const double n = (i + 0.5) / 255.0;
    return (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
}

// The most chromatic in-gamut colour of luminance y and the target hue, on the gamut's surface.
Vec3 bisectToLimit(double y, double targetHue) {
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    // Refines along each channel where the two ends differ, tightening the segment that was found
    // on the previous axis.
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane, rPlane;
        if (left[axis] < right[axis]) {
            // Subtracting 0.5 turns a code value into a plane index. Floor and ceil round outward
            // in the direction of travel, so both ends lie within the plane range.
            lPlane = static_cast<int>(std::floor(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::ceil(trueDelinearized(right[axis]) - 0.5));
        } else {
            lPlane = static_cast<int>(std::ceil(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::floor(trueDelinearized(right[axis]) - 0.5));
        }
        // At most eight halvings per axis, which is enough to cover 255 planes; the loop stops
        // once the planes are adjacent.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const double coordinate = criticalPlane(mPlane);
            // t is the fraction along left→right at which this channel crosses the chosen plane.
            const double t = (coordinate - left[axis]) / (right[axis] - left[axis]);
            const Vec3 mid = lerp(left, t, right);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    // Midpoint of the final bracket, which now spans at most one code step on each refined axis.
    return lerp(left, 0.5, right);
}

// Newton steps on J for the exact hue and chroma; fails when the colour leaves the gamut.
bool findResultByJ(double hueRadians, double chroma, double y, QColor *out) {
    const auto &v = vc();
    // Starting guess for J: y = 18.42 gives √18.42 × 11 ≈ 47.2.
    double j = std::sqrt(y) * 11.0;
    // Factors that do not depend on J are computed once, outside the loop.
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * v.nc * v.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // alpha = C / √(J/100); it is forced to 0 when chroma or J is zero to avoid dividing by
        // zero.
        const double alpha = (chroma == 0 || j == 0) ? 0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        // Inverts j = 100 (ac/aw)^(c·z) from fromColor to get the achromatic response for this J.
        const double ac = v.aw * std::pow(jNormalized, 1.0 / v.c / v.z);
        const double p2 = ac / v.nbb;
        const double gamma =
            23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // Back from p2, a and b to the compressed cone responses, then uncompressed and mapped to
        // linear sRGB.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = mul(v.linrgbFromScaledDiscount, scaled);
        // A negative channel means this hue and chroma are not reachable at this J; the caller
        // then falls back to bisection.
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return false;
        const double fnj = kSrgbToXyz[1][0] * linrgb[0] + kSrgbToXyz[1][1] * linrgb[1] +
                           kSrgbToXyz[1][2] * linrgb[2];
        if (fnj <= 0)
            return false;
        // Accepts when Y is within 0.002 or on the fifth round; a channel above 100.01 still
        // rejects it as out of gamut.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return false;
            *out = colorFromLinrgb(linrgb);
            return true;
        }
        // Newton step treating Y as roughly ∝ J². For example, fnj = 20, y = 18.42 and j = 47.2
        // give j ≈ 47.2 − 1.58 × 47.2 / 40 ≈ 45.3.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return false;
}

} // namespace

double Hct::lstarOf(const QColor &color) {
    const double y = mul(kSrgbToXyz, linrgbOf(color))[1];
    // White has Y = 100, so labF(1) = 1 and L* = 100.
    return 116.0 * labF(y / 100.0) - 16.0;
}

QColor Hct::greyOfLstar(double lstar) {
    // L* 50 → Y 18.42 → sRGB code ≈ 118.9, which rounds to grey (119, 119, 119).
    const int c = delinearized(yFromLstar(lstar));
    return QColor(c, c, c);
}

Hct::Value Hct::fromColor(const QColor &color) {
    const auto &v = vc();
    // Applies the full matrices here, with rgbD and fl multiplied per channel below, rather than
    // the folded matrix in vc().
    const Vec3 rgbC = mul(kXyzToCam16Rgb, mul(kSrgbToXyz, linrgbOf(color)));
    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double d = v.rgbD[i] * rgbC[i];
        const double af = std::pow(v.fl * std::abs(d) / 100.0, 0.42);
        rgbA[i] = signum(d) * 400.0 * af / (af + 27.13);
    }
    const double a = (11.0 * rgbA[0] + -12.0 * rgbA[1] + rgbA[2]) / 11.0;
    const double b = (rgbA[0] + rgbA[1] - 2.0 * rgbA[2]) / 9.0;
    const double u = (20.0 * rgbA[0] + 20.0 * rgbA[1] + 21.0 * rgbA[2]) / 20.0;
    const double p2 = (40.0 * rgbA[0] + 20.0 * rgbA[1] + rgbA[2]) / 20.0;
    // atan2 gives (-180, 180] degrees, and sanitizeDegrees shifts this into [0, 360).
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
    const double ac = p2 * v.nbb;
    const double j = 100.0 * std::pow(ac / v.aw, v.c * v.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * v.nc * v.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, v.n), 0.73) * std::pow(t, 0.9);
    const double chroma = alpha * std::sqrt(j / 100.0);
    // Tone comes from L* of Y, independently of J.
    return {hue, chroma, lstarOf(color)};
}

QColor Hct::toColor(double hue, double chroma, double tone) {
    // Near-zero chroma, or a tone at either end, yields the grey of that tone and ignores the hue.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return greyOfLstar(tone);
    const double hueRadians = sanitizeDegrees(hue) / 180.0 * kPi;
    const double y = yFromLstar(tone);
    QColor exact;
    // An exact match is preferred; otherwise the boundary colour of the same hue and luminance is
    // used, which lowers the chroma.
    if (findResultByJ(hueRadians, chroma, y, &exact))
        return exact;
    return colorFromLinrgb(bisectToLimit(y, hueRadians));
}
