// Small numeric helpers of the impact renderer: 3-vectors, linear colours,
// seeded value noise (integer hashing, no global state) and the glow ramp
// from cold to white hot.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vt::impact {

inline constexpr double kPi = std::numbers::pi;

struct TVec3 {
  double X = 0, Y = 0, Z = 0;
};
inline TVec3 operator+(TVec3 a, TVec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline TVec3 operator-(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline TVec3 operator*(TVec3 a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline double Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline double Length(TVec3 a) { return std::sqrt(Dot(a, a)); }
inline TVec3 Normalize(TVec3 a) { return a * (1.0 / Length(a)); }
inline TVec3 Cross(TVec3 a, TVec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double SmoothStep(double e0, double e1, double v) {
  const double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Linear light, 0..1 per channel (values above 1 saturate at output).
struct TRgb {
  double R = 0, G = 0, B = 0;
};
inline TRgb operator+(TRgb a, TRgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
inline TRgb operator*(TRgb a, double s) { return {a.R * s, a.G * s, a.B * s}; }
inline TRgb& operator+=(TRgb& a, TRgb b) { return a = a + b; }

// Glow colour of heat h: 0 black, 0.3 deep red, 0.6 orange, 0.85 yellow,
// 1 and more white.
TRgb HeatColor(double h);

// Value noise on the integer lattice, smoothly interpolated; -1 .. 1.
double Noise3(TVec3 p, std::uint32_t seed);
// Fractal sum of `octaves` noise layers, each twice the frequency and half
// the amplitude of the last; about -1 .. 1.
double Fbm3(TVec3 p, std::uint32_t seed, int octaves);

// A reproducible stream of numbers for the scene (not the show's generator).
class TSceneRandom {
 public:
  explicit TSceneRandom(std::uint32_t seed) : State_(seed) {}
  // Uniform in [0, 1).
  double Next() {
    State_ = State_ * 1664525u + 1013904223u;
    return static_cast<double>(State_ >> 8) / 16777216.0;
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t State_;
};

}  // namespace vt::impact
