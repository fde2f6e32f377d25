// Noise and the heat ramp of the impact renderer.
#include "impactgen/ImpactMath.h"

#include <array>

namespace vt::impact {

namespace {

// Produces repeatable 3-D noise and turns a heat value into a colour. Noise3 finds the lattice
// cell around a point, takes its eight corner values from Lattice, which scales the output of
// Hash, and blends them with weights from Fade. Fbm3 sums several such layers. No state is kept,
// so equal points and seeds give equal values.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h = (h << 17) | (h >> 15);
  h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  // The top 24 bits give 0 to 16777215; dividing by 2^23 and subtracting 1 maps them to -1 up to
  // just below 1, with 8388608 landing on 0.
  return static_cast<double>(Hash(x, y, z, seed) >> 8) / 8388608.0 - 1.0;
}

// The first and second derivatives are 0 at t = 0 and t = 1, so neighbouring cells join without
// visible creases.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

TRgb HeatColor(double h) {
  struct TStop {
    double At;
    TRgb Color;
  };
  static constexpr std::array<TStop, 6> kStops{{{0.0, {0, 0, 0}},
                                                {0.3, {0.55, 0.04, 0.01}},
                                                {0.6, {1.0, 0.38, 0.04}},
                                                {0.85, {1.0, 0.82, 0.32}},
                                                {1.0, {1.0, 1.0, 0.9}},
                                                {1.6, {1.3, 1.3, 1.25}}}};
  if (h <= 0) return {};
  for (std::size_t i = 1; i < kStops.size(); ++i) {
    if (h <= kStops[i].At) {
      // For h = 0.45, between the stops 0.3 and 0.6, t is 0.5 and the colour is {0.775, 0.21,
      // 0.025}.
      const double t = (h - kStops[i - 1].At) / (kStops[i].At - kStops[i - 1].At);
      const TRgb a = kStops[i - 1].Color, b = kStops[i].Color;
      return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
    }
  }
  return kStops.back().Color;
}

double Noise3(TVec3 p, std::uint32_t seed) {
  // floor, not a plain cast, keeps the fraction in 0 to 1 for negative input: -0.25 falls in cell
  // -1 at 0.75.
  const double fx = std::floor(p.X), fy = std::floor(p.Y), fz = std::floor(p.Z);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy),
             iz = static_cast<std::int32_t>(fz);
  const double u = Fade(p.X - fx), v = Fade(p.Y - fy), w = Fade(p.Z - fz);
  auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  double layer[2];
  for (int dz = 0; dz < 2; ++dz) {
    const double a = lerp(Lattice(ix, iy, iz + dz, seed), Lattice(ix + 1, iy, iz + dz, seed), u);
    const double b = lerp(Lattice(ix, iy + 1, iz + dz, seed), Lattice(ix + 1, iy + 1, iz + dz, seed), u);
    layer[dz] = lerp(a, b, v);
  }
  return lerp(layer[0], layer[1], w);
}

double Fbm3(TVec3 p, std::uint32_t seed, int octaves) {
  double sum = 0, amplitude = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each layer gets its own seed, so the layers do not repeat one pattern at different sizes.
    sum += amplitude * Noise3(p, seed + static_cast<std::uint32_t>(i) * 101u);
    norm += amplitude;
    p = p * 2.03;
    amplitude *= 0.5;
  }
  // Dividing by the summed amplitudes (0.875 for three octaves) keeps the range independent of the
  // count; octaves must be at least 1, or norm stays 0.
  return sum / norm;
}

}  // namespace vt::impact
