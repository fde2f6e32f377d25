// The two title banners: a pointed bar with cut-outs and thin rules, white
// with the shape in alpha. The top one points left (it slides in from the
// right), the bottom one points right.
#include <cmath>

#include "picturegen/Pictures.h"
#include "picturegen/Procedural.h"

namespace vt {

namespace {

constexpr TColorF kInk{1, 1, 1, 1};
constexpr TColorF kClear{1, 1, 1, 0};

bool InBand(double v, double from, double to) { return v >= from && v < to; }

}  // namespace

TPicture MakeTopBanner(int width, int height) {
  const double w = width;
  return ShadePicture(width, height, 4, [w](double x, double y) -> TColorF {
    const double mid = 4.75;
    // Main bar with a point at its left end.
    const bool bar = InBand(y, 2.0, 7.5) && x >= 3.0 + std::fabs(y - mid) * 1.6;
    if (bar) {
      // Slanted slits, closer together towards the point: speed lines.
      const double slits[] = {9.0, 13.0, 16.5, 19.5, 22.0, 24.0};
      const double sx = x - (y - 2.0) * 0.7;
      for (double s : slits)
        if (InBand(sx, s, s + 1.3)) return kClear;
      // A half-tone groove along the long part of the bar.
      if (x > 30.0 && x < w - 4.0 && InBand(y, 4.2, 5.3)) return {1, 1, 1, 0.4};
      return kInk;
    }
    // Thin rules above and below, offset from each other.
    if (InBand(y, 0.2, 1.1) && x >= 24.0) return InBand(std::fmod(x, 12.0), 10.5, 12.0) ? kClear : kInk;
    if (InBand(y, 8.6, 9.5) && x >= 8.0 && x < 62.0) return kInk;
    if (std::hypot(x - 65.5, y - 9.05) < 0.9) return kInk;
    return kClear;
  });
}

TPicture MakeBottomBanner(int width, int height) {
  const double w = width;
  return ShadePicture(width, height, 4, [w](double x, double y) -> TColorF {
    const double mid = 5.25;
    const bool bar = InBand(y, 2.5, 8.0) && x <= w - 3.0 - std::fabs(y - mid) * 1.6;
    if (bar) {
      // Chevron cut-outs pointing right, towards the bar's point.
      const double chevrons[] = {50.0, 56.0, 61.0, 65.0, 68.5};
      for (double c : chevrons) {
        const double d = (x - c) + std::fabs(y - mid) * 0.9;
        if (d >= 0.0 && d < 1.4) return kClear;
      }
      if (x > 4.0 && x < 44.0 && InBand(y, 4.7, 5.8)) return {1, 1, 1, 0.4};
      return kInk;
    }
    if (InBand(y, 0.5, 1.4) && x >= 16.0 && x < 72.0) return kInk;
    if (std::hypot(x - 13.5, y - 0.95) < 0.9) return kInk;
    if (InBand(y, 8.9, 9.8) && x < 56.0) return InBand(std::fmod(x, 12.0), 0.0, 1.5) ? kClear : kInk;
    return kClear;
  });
}

}  // namespace vt
