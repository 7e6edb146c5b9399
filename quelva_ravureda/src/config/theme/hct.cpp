/*
 * Converts between 8-bit sRGB colours and hue, chroma and tone. The way in runs through linear
 * light and XYZ to cone responses, which give hue and chroma, while tone comes from the luminance
 * alone. The way back starts from the lightness J rather than from tone, so solve() searches: an
 * inner bisection finds the J with the wanted luminance, and an outer one lowers the chroma until
 * the colour fits sRGB. Both directions share one set of viewing conditions, worked out on first
 * use, and both use a scale where white has Y = 100.
 */
#include "quelva_ravureda/src/config/theme/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ravureda {

namespace {

using Vec3 = std::array<double, 3>;

constexpr double kPi = std::numbers::pi;
constexpr Vec3 kWhitePoint{95.047, 100.0, 108.883};  // D65, Y = 100

// Linear sRGB channel on 0..100 from an 8-bit channel.
double linearized(int channel) {
  const double c = channel / 255.0;
  // The threshold separates the straight part of the sRGB curve near black from its power part.
  // Channel 128 is 0.502, takes the power branch and gives about 21.6.
  return (c <= 0.040449936 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)) * 100.0;
}

// 8-bit channel from a linear channel on 0..100, rounded and kept in range.
int delinearized(double linear) {
  const double c = linear / 100.0;
  const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  // Values outside the range still give a valid byte: a linear -1 encodes to about -33 and becomes
  // 0, and 101 becomes 255.
  return std::clamp(static_cast<int>(std::lround(encoded * 255.0)), 0, 255);
}

// The cube root and the straight line meet at t = e, where both give 6/29, so the curve has no
// jump. That point is L* 8, since 116 * 6/29 - 16 = 8.
double labF(double t) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  return t > e ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  const double cube = ft * ft * ft;
  // Tests the cube against the same e as labF, so a value goes back through the branch it came
  // from.
  return cube > e ? cube : (116.0 * ft - 16.0) / kappa;
}

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }
// L* 50 gives (66 / 116)^3 * 100, a Y of about 18.42 and not 50.
double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double sanitizeDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its first argument, so -30 stays -30 and needs a full turn added to
  // become 330.
  return degrees < 0 ? degrees + 360.0 : degrees;
}

double signum(double x) { return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0; }

Vec3 multiply(const std::array<Vec3, 3>& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

constexpr std::array<Vec3, 3> kXyzFromLinearRgb{{{0.41233895, 0.35762064, 0.18051042},
                                                 {0.2126, 0.7152, 0.0722},
                                                 {0.01932141, 0.11916382, 0.95034478}}};
// The inverse of the matrix above; the two have to change together, or a colour would not survive
// the way there and back.
constexpr std::array<Vec3, 3> kLinearRgbFromXyz{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                                                 {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                                                 {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
// CAM16 cone responses from XYZ, and back.
constexpr std::array<Vec3, 3> kConesFromXyz{
    {{0.401288, 0.650173, -0.051461}, {-0.250268, 1.204414, 0.045854}, {-0.002079, 0.048952, 0.953127}}};
constexpr std::array<Vec3, 3> kXyzFromCones{{{1.8620678, -1.0112547, 0.14918678},
                                             {0.38752654, 0.62144744, -0.00897398},
                                             {-0.0158415, -0.03412294, 1.0499644}}};

// The fixed viewing conditions of the colour space.
struct Viewing {
  double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
  Vec3 rgbD;
  // What the way back from CAM16 raises to, worked out once.
  double alphaScale;  // (1.64 - 0.29^n)^0.73
  double jExponent;   // 1 / c / z
};

Viewing makeViewing() {
  const double adaptingLuminance = 200.0 / kPi * yFromLstar(50.0) / 100.0;
  const double backgroundLstar = 50.0;
  const double surround = 2.0;
  const Vec3 rgbW = multiply(kConesFromXyz, kWhitePoint);
  const double f = 0.8 + surround / 10.0;
  // With a surround of 2, f is 1.0, so the first branch applies and c is 0.69.
  const double c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
  double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
  d = std::clamp(d, 0.0, 1.0);
  // d says how far the eye adapts to the white point, here about 0.85: at 1 each cone response of
  // white would be scaled to 100, at 0 it would stay as it is.
  const Vec3 rgbD{d * (100.0 / rgbW[0]) + 1.0 - d, d * (100.0 / rgbW[1]) + 1.0 - d, d * (100.0 / rgbW[2]) + 1.0 - d};
  const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
  const double k4 = k * k * k * k;
  const double k4f = 1.0 - k4;
  const double fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
  const double n = yFromLstar(backgroundLstar) / kWhitePoint[1];
  const double z = 1.48 + std::sqrt(n);
  const double nbb = 0.725 / std::pow(n, 0.2);
  Vec3 rgbA{};
  for (int i = 0; i < 3; ++i) {
    const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
    rgbA[i] = 400.0 * factor / (factor + 27.13);
  }
  // The response of white by the same sum that camFromLinearRgb makes of p2 and nbb, so white
  // comes out at J = 100.
  const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
  // Filled by position, so the order has to follow the fields of Viewing: nbb serves as ncb too,
  // and f is passed as nc.
  return {n, aw, nbb, nbb, c, f, fl, std::pow(fl, 0.25), z, rgbD, std::pow(1.64 - std::pow(0.29, n), 0.73),
          1.0 / c / z};
}

const Viewing& viewing() {
  static const Viewing conditions = makeViewing();
  return conditions;
}

struct HueChroma {
  double hue;
  double chroma;
};

HueChroma camFromLinearRgb(const Vec3& linear) {
  const Viewing& vc = viewing();
  const Vec3 cones = multiply(kConesFromXyz, multiply(kXyzFromLinearRgb, linear));
  Vec3 adapted{};
  for (int i = 0; i < 3; ++i) {
    const double discounted = vc.rgbD[i] * cones[i];
    // The power takes the magnitude and the sign is put back afterwards, since a negative response
    // raised to a fractional power would be NaN.
    const double af = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
    adapted[i] = signum(discounted) * 400.0 * af / (af + 27.13);
  }
  const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
  const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
  const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
  const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
  const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
  const double ac = p2 * vc.nbb;
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  // The 0.305 keeps the divisor above zero for black, where a, b and u are all 0 and the chroma
  // comes out as 0.
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  return {hue, alpha * std::sqrt(j / 100.0)};
}

// What a hue gives the way back from CAM16, for every lightness and chroma.
struct HueTerms {
  double p1, hSin, hCos;
};

HueTerms hueTerms(double hueRadians) {
  const Viewing& vc = viewing();
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  return {eHue * (50000.0 / 13.0) * vc.nc * vc.ncb, std::sin(hueRadians), std::cos(hueRadians)};
}

// Linear sRGB (0..100, not clipped) of the CAM16 colour j, chroma, hue.
Vec3 linearRgbFromCam(double j, double chroma, const HueTerms& hue) {
  const Viewing& vc = viewing();
  // Undoes the factor sqrt(J / 100) that camFromLinearRgb multiplies in. Black would divide by
  // zero here, so it takes 0 directly.
  const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / vc.alphaScale, 1.0 / 0.9);
  const double ac = vc.aw * std::pow(j / 100.0, vc.jExponent);
  const double p1 = hue.p1;
  const double p2 = ac / vc.nbb;
  const double hSin = hue.hSin;
  const double hCos = hue.hCos;
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                     (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
  Vec3 cones{};
  for (int i = 0; i < 3; ++i) {
    // Solves adapted = 400 * x / (x + 27.13) for x. A response beyond 400 would make x negative
    // and the fractional power below NaN, so x stops at 0.
    const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
    cones[i] = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
  }
  return multiply(kLinearRgbFromXyz, multiply(kXyzFromCones, cones));
}

// The weights add up to 1, so equal channels (y, y, y) have the luminance y. greyOfLstar and the
// starting grey in solve rely on this.
double yOf(const Vec3& linear) { return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]; }

bool inGamut(const Vec3& linear) {
  // Takes up the rounding of the matrix steps, so a colour right on the edge of the cube still
  // counts as inside; delinearized clamps what little is over.
  constexpr double slack = 1e-7;
  return std::all_of(linear.begin(), linear.end(),
                     [](double c) { return c >= -slack && c <= 100.0 + slack; });
}

// For a fixed hue and chroma, the luminance Y grows with the lightness J, so
// the J of the wanted Y is found by bisection.
Vec3 linearRgbAtY(double chroma, const HueTerms& hue, double targetY) {
  double low = 0.0;
  double high = 200.0;
  Vec3 best = linearRgbFromCam(high, chroma, hue);
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2.0;
    best = linearRgbFromCam(mid, chroma, hue);
    // The halves can no longer be told apart: every later step would take
    // this same middle again.
    if (mid == low || mid == high) break;
    // The first middle is J = 100: when its Y is still below the target the search goes on in
    // 100..200, otherwise in 0..100.
    if (yOf(best) < targetY) low = mid;
    else high = mid;
  }
  return best;
}

QRgb argbFromLinear(const Vec3& linear) {
  return qRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

QRgb greyOfLstar(double lstar) {
  const double y = yFromLstar(lstar);
  const int c = delinearized(y);
  return qRgb(c, c, c);
}

// The colour of that hue and L* with the chroma asked for, or with the
// largest chroma inside sRGB: along a line of one hue and one luminance the
// colours leave the sRGB cube once, so the boundary is found by bisection.
QRgb solve(double hue, double chroma, double lstar) {
  // Greys need no search, and at both ends of the tone range no chroma is left to find. Tones
  // beyond 0..100 land here as well and are clamped to black or white.
  if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999) return greyOfLstar(lstar);
  const HueTerms terms = hueTerms(sanitizeDegrees(hue) * kPi / 180.0);
  const double targetY = yFromLstar(lstar);
  Vec3 asked = linearRgbAtY(chroma, terms, targetY);
  if (inGamut(asked)) return argbFromLinear(asked);
  double low = 0.0;
  double high = chroma;
  // The grey of the wanted luminance, so the tone is kept even if no candidate below fits.
  Vec3 best{targetY, targetY, targetY};
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2.0;
    const Vec3 candidate = linearRgbAtY(mid, terms, targetY);
    if (inGamut(candidate)) {
      // best follows low and not the last candidate tried, which may lie just outside the cube.
      low = mid;
      best = candidate;
    } else {
      high = mid;
    }
  }
  return argbFromLinear(best);
}

}  // namespace

double lstarFromArgb(QRgb argb) {
  const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
  return lstarFromY(yOf(linear));
}

// The stored hue, chroma and tone are measured from the 8-bit colour itself; alpha plays no part
// and is set to opaque.
Hct::Hct(QRgb argb) : argb_(argb | 0xFF000000u) {
  const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
  const HueChroma cam = camFromLinearRgb(linear);
  hue_ = cam.hue;
  chroma_ = cam.chroma;
  tone_ = lstarFromY(yOf(linear));
}

Hct Hct::fromArgb(QRgb argb) { return Hct(argb); }

// Solves for a colour and then measures it again, so chroma() tells what was reached, which can be
// less than asked, and hue() and tone() carry the rounding to 8 bits.
Hct Hct::from(double hue, double chroma, double tone) { return Hct(solve(hue, chroma, tone)); }

}  // namespace ravureda
