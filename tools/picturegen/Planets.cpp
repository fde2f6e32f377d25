// The planet and cloud-shell textures. Every texel is taken from noise on
// the unit sphere (SpherePoint), so the textures join seamlessly where the
// last column meets the first and do not pinch at the poles. Levels such as
// the sea level are set by quantiles of the field, so the land and cloud
// fractions do not depend on the noise's exact range.
#include <algorithm>
#include <cmath>
#include <vector>

#include "picturegen/Pictures.h"
#include "picturegen/Procedural.h"

namespace vt {

namespace {

struct TField {
  int Width = 0, Height = 0;
  std::vector<double> Values;
  double At(int x, int y) const { return Values[static_cast<std::size_t>(y * Width + x)]; }
  // The value below which the fraction q of all texels lie.
  double Quantile(double q) const {
    std::vector<double> sorted = Values;
    std::sort(sorted.begin(), sorted.end());
    const auto i = static_cast<std::size_t>(Clamp01(q) * static_cast<double>(sorted.size() - 1));
    return sorted[i];
  }
};

template <typename F>
TField SampleSphere(int w, int h, F f) {
  TField field{w, h, {}};
  field.Values.reserve(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field.Values.push_back(f(SpherePoint(x + 0.5, y + 0.5, w, h)));
  return field;
}

template <typename F>
TPicture ColourTexels(int w, int h, F colourAt) {
  TPicture picture(w, h);
  const auto pack = [](double v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColorF c = colourAt(x, y, SpherePoint(x + 0.5, y + 0.5, w, h));
      picture.At(x, y) = MakePixel(pack(c.R), pack(c.G), pack(c.B), 255);
    }
  return picture;
}

// Domain warp: moves the sample point by a smooth noise vector, which turns
// round blobs into coastlines and swirls.
TVec3 Warp(TVec3 p, double frequency, double amount, std::uint32_t seed) {
  const TVec3 q = p * frequency;
  return p + TVec3{Fbm3(q, seed, 3), Fbm3(q + TVec3{5.2, 1.3, 2.8}, seed + 1, 3),
                   Fbm3(q + TVec3{1.7, 9.2, 3.4}, seed + 2, 3)} *
                 amount;
}

}  // namespace

TPicture MakeOceanPlanet(int w, int h) {
  const TField height = SampleSphere(w, h, [](TVec3 p) { return Fbm3(Warp(p, 0.9, 0.55, 11) * 1.05, 21, 4); });
  const TField ice = SampleSphere(w, h, [](TVec3 p) { return Fbm3(p * 4.0, 31, 3); });
  const double sea = height.Quantile(0.60);
  const double top = height.Quantile(0.995);
  const double deep = height.Quantile(0.02);
  return ColourTexels(w, h, [&](int x, int y, TVec3 p) {
    const double v = height.At(x, y);
    TColorF c;
    if (v < sea) {
      c = Ramp({{0.0, Rgb(40, 120, 215)}, {0.15, Rgb(20, 65, 170)}, {1.0, Rgb(6, 18, 85)}},
               (sea - v) / (sea - deep));
    } else {
      c = Ramp({{0.0, Rgb(215, 200, 130)},
                {0.06, Rgb(70, 160, 55)},
                {0.35, Rgb(25, 105, 35)},
                {0.65, Rgb(140, 110, 55)},
                {1.0, Rgb(200, 190, 180)}},
               (v - sea) / (top - sea));
    }
    // Ice caps with ragged edges.
    const double capLine = 0.90 + 0.08 * ice.At(x, y);
    return MixColor(c, Rgb(235, 242, 255), SmoothStep(capLine - 0.02, capLine + 0.02, std::fabs(p.Y)));
  });
}

TPicture MakeLavaPlanet(int w, int h) {
  const TField rock = SampleSphere(w, h, [](TVec3 p) { return Fbm3(p * 2.4, 41, 5); });
  const TField veins = SampleSphere(w, h, [](TVec3 p) { return Ridged3(Warp(p, 1.0, 0.6, 45) * 1.1, 51, 3); });
  const double r0 = rock.Quantile(0.02), r1 = rock.Quantile(0.98);
  const double v0 = veins.Quantile(0.70), v1 = veins.Quantile(0.96);
  // Three glowing calderas at fixed places.
  const TVec3 calderas[] = {SpherePoint(20, 17, 92, 46), SpherePoint(58, 28, 92, 46),
                            SpherePoint(80, 12, 92, 46)};
  return ColourTexels(w, h, [&](int x, int y, TVec3 p) {
    const double r = Clamp01((rock.At(x, y) - r0) / (r1 - r0));
    const TColorF basalt = Ramp({{0.0, Rgb(22, 12, 14)}, {0.6, Rgb(70, 40, 34)}, {1.0, Rgb(120, 80, 60)}}, r);
    double glow = SmoothStep(v0, v1, veins.At(x, y));
    for (const TVec3& c : calderas) {
      const double d = std::acos(std::clamp(Dot(p, c), -1.0, 1.0));
      glow = std::max(glow, SmoothStep(0.24, 0.08, d));
    }
    const TColorF lava = Ramp({{0.0, Rgb(140, 25, 0)}, {0.55, Rgb(255, 110, 10)}, {1.0, Rgb(255, 235, 130)}}, glow);
    return MixColor(basalt, lava, SmoothStep(0.0, 0.3, glow));
  });
}

TPicture MakeSwirlClouds(int w, int h) {
  // Squashed towards the equator's direction so patches stretch along the
  // latitude lines, as winds draw them.
  const TField density = SampleSphere(w, h, [](TVec3 p) {
    const TVec3 q = Warp(TVec3{p.X, p.Y * 2.0, p.Z}, 1.0, 1.4, 61);
    return Fbm3(q * 1.2, 64, 4);
  });
  const double c0 = density.Quantile(0.45), c1 = density.Quantile(0.85);
  return ColourTexels(w, h, [&](int x, int y, TVec3) {
    const double c = SmoothStep(c0, c1, density.At(x, y));
    return Scale(MixColor(Rgb(120, 150, 230), Rgb(255, 255, 255), c), c);
  });
}

TPicture MakeBandedClouds(int w, int h) {
  const TVec3 storm = SpherePoint(30, 31, 100, 50);
  // Two tangent directions at the storm's centre for its spiral.
  const TVec3 e1 = Normalize(TVec3{-storm.Z, 0, storm.X});
  const TVec3 e2{storm.Y * e1.Z - storm.Z * e1.Y, storm.Z * e1.X - storm.X * e1.Z,
                 storm.X * e1.Y - storm.Y * e1.X};
  const TField density = SampleSphere(w, h, [&](TVec3 p) {
    const double lat = std::acos(std::clamp(p.Y, -1.0, 1.0));
    const double turbulence = Fbm3(p * 2.5, 71, 4);
    const double bands = 0.5 + 0.5 * std::sin(lat * 12.0 + turbulence * 3.5);
    const double streaks = Fbm3(TVec3{p.X * 5, p.Y * 16, p.Z * 5}, 72, 3);
    double v = bands * 0.8 + streaks * 0.6;
    const double r = std::acos(std::clamp(Dot(p, storm), -1.0, 1.0));
    if (r < 0.6) {
      const double theta = std::atan2(Dot(p, e2), Dot(p, e1));
      const double arms = 0.5 + 0.5 * std::cos(2.0 * theta + r * 22.0);
      const double weight = SmoothStep(0.6, 0.2, r);
      v = Mix(v, 0.2 + arms * 1.1, weight);
      v -= SmoothStep(0.09, 0.03, r) * 1.5;  // the clear eye
    }
    return v;
  });
  const double c0 = density.Quantile(0.40), c1 = density.Quantile(0.92);
  return ColourTexels(w, h, [&](int x, int y, TVec3) {
    const double c = SmoothStep(c0, c1, density.At(x, y));
    return Scale(Ramp({{0.0, Rgb(160, 80, 30)}, {0.6, Rgb(240, 180, 110)}, {1.0, Rgb(255, 245, 220)}}, c), c);
  });
}

}  // namespace vt
