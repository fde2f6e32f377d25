// Colour vectors and the arithmetic the table builders use to mix console
// colours and compare the results. The expressions are fixed: the tables
// depend on the exact floating-point values (ties between equally near
// colours go to the earliest entry), so every caller uses these functions.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "console/Cp437.h"

namespace vt {

// Red, green, blue, each 0.0 .. 1.0.
struct TColorVec {
  double R = 0.0;
  double G = 0.0;
  double B = 0.0;
};

// Per component A + (B - A) * Weight / Steps; A is the background, B the ink.
inline TColorVec MixColors(const TColorVec& a, const TColorVec& b, std::int32_t weight, std::int32_t steps) {
  return {a.R + (b.R - a.R) * weight / steps, a.G + (b.G - a.G) * weight / steps,
          a.B + (b.B - a.B) * weight / steps};
}

// Channel weights of the colour distance: green counts most, blue least.
inline constexpr double kWeightR = 0.3125;
inline constexpr double kWeightG = 0.5;
inline constexpr double kWeightB = 0.1875;

// sqrt((0.3125 dr)^2 + (0.5 dg)^2 + (0.1875 db)^2), summed left to right.
inline double ColorDistance(const TColorVec& x, const TColorVec& y) {
  const double dr = kWeightR * (x.R - y.R);
  const double dg = kWeightG * (x.G - y.G);
  const double db = kWeightB * (x.B - y.B);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Two mixed colours closer than this count as one.
inline constexpr double kSameColorDistance = 0.00001;

inline bool SameColor(const TColorVec& x, const TColorVec& y) { return ColorDistance(x, y) < kSameColorDistance; }

// A console colour byte as the level the tables assume: the nearest
// quarter of byte / 255 (0, 128, 192, 255 -> 0, 0.5, 0.75, 1), exact in
// binary.
constexpr double ConsoleLevel(std::uint8_t value) { return ((value * 4 + 127) / 255) / 4.0; }

constexpr TColorVec ToColorVec(const TRgb& rgb) {
  return {ConsoleLevel(rgb.R), ConsoleLevel(rgb.G), ConsoleLevel(rgb.B)};
}

// The colour each of the sixteen console colours is taken to show.
inline constexpr std::array<TColorVec, 16> kConsoleColorVecs = [] {
  std::array<TColorVec, 16> vecs{};
  for (std::size_t c = 0; c < vecs.size(); ++c) vecs[c] = ToColorVec(kConsolePalette[c]);
  return vecs;
}();

}  // namespace vt
