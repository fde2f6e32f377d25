// Building blocks of the procedural pictures: reflection on the shared
// 3-vector (common/VecMath.h), seeded gradient noise (deterministic: integer
// hashing, no global state), fractal sums, colour ramps and supersampled
// shading of a picture.
#pragma once

#include <cmath>
#include <numbers>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/Picture.h"
#include "common/VecMath.h"

namespace vt {

inline TVec3 Reflect(TVec3 d, TVec3 n) { return d - n * (2.0 * Dot(d, n)); }

inline constexpr double kPi = std::numbers::pi;

inline double Mix(double a, double b, double t) { return a + (b - a) * t; }

// Colour with straight (not premultiplied) alpha, components 0..1.
struct TColorF {
  double R = 0, G = 0, B = 0, A = 1;
};
inline TColorF MixColor(TColorF a, TColorF b, double t) {
  return {Mix(a.R, b.R, t), Mix(a.G, b.G, t), Mix(a.B, b.B, t), Mix(a.A, b.A, t)};
}
inline TColorF Scale(TColorF c, double s) { return {c.R * s, c.G * s, c.B * s, c.A}; }
inline TColorF Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

// Piecewise-linear colour ramp over stops sorted by position.
struct TRampStop {
  double At;
  TColorF Color;
};
TColorF Ramp(std::initializer_list<TRampStop> stops, double t);

// Gradient noise in about -1..1 for a seed; the same seed and point give
// the same value on every run.
double Noise3(TVec3 p, std::uint32_t seed);
// Fractal sum of `octaves` noise layers (frequency x2, amplitude x0.5),
// normalized to about -1..1.
double Fbm3(TVec3 p, std::uint32_t seed, int octaves);
// Ridged fractal sum in 0..1: thin bright ridges along the noise's zero lines.
double Ridged3(TVec3 p, std::uint32_t seed, int octaves);

// The point of the unit sphere for texel (x, y) of a w x h longitude-
// latitude texture: x runs once round the equator, y from pole to pole, so
// anything sampled through it is seamless in longitude.
TVec3 SpherePoint(double x, double y, int w, int h);

// Shades every pixel from ss x ss samples at sub-pixel positions (the
// average of the returned colours, alpha-weighted) and packs it.
using TShader = std::function<TColorF(double x, double y)>;
TPicture ShadePicture(int width, int height, int ss, const TShader& shader);

}  // namespace vt
