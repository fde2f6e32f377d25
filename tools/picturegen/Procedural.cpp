// Noise, ramps and supersampled shading for the picture generator.
#include "picturegen/Procedural.h"

#include <algorithm>

namespace vt {

namespace {

// Builds seeded 3D gradient noise and fractal sums from it, and averages shader samples into
// packed pixels. For each of the eight corners of a cell, Noise3 hashes the corner with the seed,
// lets Grad turn the hash into a slope, and blends the results with Fade weights. Fbm3 and Ridged3
// call Noise3 once per octave with a different seed. No state survives a call, so equal arguments
// give equal noise.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// One of the twelve cube-edge directions.
double Grad(std::uint32_t h, double x, double y, double z) {
  switch (h % 12) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
  }
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

// Needs at least one stop. Outside the stops the end colours hold; with stops at 0.2 and 0.6, t =
// 0.3 mixes a quarter of the way.
TColorF Ramp(std::initializer_list<TRampStop> stops, double t) {
  const TRampStop* prev = stops.begin();
  if (t <= prev->At) return prev->Color;
  for (const TRampStop* s = stops.begin() + 1; s != stops.end(); ++s) {
    // Here t is above prev->At and at most s->At, so the divisor is positive even when stops share
    // a position.
    if (t <= s->At) return MixColor(prev->Color, s->Color, (t - prev->At) / (s->At - prev->At));
    prev = s;
  }
  return prev->Color;
}

double Noise3(TVec3 p, std::uint32_t seed) {
  // Floor, not truncation, keeps fractions in 0..1 below zero: -0.3 gives cell -1 and fraction
  // 0.7.
  const double fx = std::floor(p.X), fy = std::floor(p.Y), fz = std::floor(p.Z);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy),
             iz = static_cast<std::int32_t>(fz);
  const double x = p.X - fx, y = p.Y - fy, z = p.Z - fz;
  const double u = Fade(x), v = Fade(y), w = Fade(z);
  auto corner = [&](int dx, int dy, int dz) {
    return Grad(Hash(ix + dx, iy + dy, iz + dz, seed), x - dx, y - dy, z - dz);
  };
  const double x00 = Mix(corner(0, 0, 0), corner(1, 0, 0), u);
  const double x10 = Mix(corner(0, 1, 0), corner(1, 1, 0), u);
  const double x01 = Mix(corner(0, 0, 1), corner(1, 0, 1), u);
  const double x11 = Mix(corner(0, 1, 1), corner(1, 1, 1), u);
  return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

double Fbm3(TVec3 p, std::uint32_t seed, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise3(p, seed + static_cast<std::uint32_t>(i) * 7919u) * amp;
    norm += amp;
    amp *= 0.5;
    p = p * 2.03;
  }
  // Three octaves divide by 1.75; octaves must be at least 1, or this is 0/0.
  return sum / norm;
}

double Ridged3(TVec3 p, std::uint32_t seed, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Noise 0 gives the peak 1, while noise of 0.5 or -0.5 gives 0.25 once squared.
    const double r = 1.0 - std::fabs(Noise3(p, seed + static_cast<std::uint32_t>(i) * 104729u));
    sum += r * r * amp;
    norm += amp;
    amp *= 0.5;
    p = p * 2.1;
  }
  return sum / norm;
}

TVec3 SpherePoint(double x, double y, int w, int h) {
  const double lon = 2.0 * kPi * x / w;
  const double lat = kPi * y / h;
  return {std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
}

TPicture ShadePicture(int width, int height, int ss, const TShader& shader) {
  TPicture picture(width, height);
  const auto pack = [](double v) {
    return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0));
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          // Samples sit at sub-cell centres: ss = 2 gives offsets 0.25 and 0.75.
          const TColorF c = shader(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
          const double ca = Clamp01(c.A);
          r += c.R * ca;
          g += c.G * ca;
          b += c.B * ca;
          a += ca;
        }
      const double n = static_cast<double>(ss) * ss;
      // Colour of transparent pixels stays black so their bytes are fixed.
      const double inv = a > 0 ? 1.0 / a : 0.0;
      // Colour is divided by summed alpha, but alpha by the sample count: one opaque white sample
      // among four gives white with alpha 64.
      picture.At(x, y) = MakePixel(pack(r * inv), pack(g * inv), pack(b * inv), pack(a / n));
    }
  return picture;
}

}  // namespace vt
