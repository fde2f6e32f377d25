// Small numeric helpers of the impact renderer: 3-vectors (common/VecMath.h
// and the cross product), linear colours, seeded value noise (integer
// hashing, no global state) and the glow ramp from cold to white hot.
#pragma once

#include <cstdint>
#include <numbers>

#include "common/VecMath.h"

namespace vt::impact {

inline constexpr double kPi = std::numbers::pi;

inline TVec3 Cross(TVec3 a, TVec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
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
