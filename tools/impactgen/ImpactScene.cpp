// Set-up and per-cell rendering of the impact animation.
#include "impactgen/ImpactScene.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"

namespace vt::impact {

namespace {

constexpr std::int32_t kScale = 4;
// The cloud scene's layout, four times finer: the planet's 46-pixel map at
// (16, 2), the shell's 50-pixel map at (14, 0).
constexpr std::int32_t kPlanetMap = 46 * kScale, kCloudMap = 50 * kScale;
constexpr std::int32_t kPlanetX = 16 * kScale, kPlanetY = 2 * kScale, kCloudX = 14 * kScale;
// Where the first cloud scene leaves the planet when this scene comes in
// (its step 1890): texture offsets (in the finer textures' columns), light.
constexpr double kPlanetOffset0 = 47.25 * kScale, kCloudOffset0 = -94.5 * kScale;
constexpr double kPlanetTurn = 0.05 * kScale, kCloudTurn = -0.1 * kScale;  // per cell
constexpr double kLightZ0 = -4.4 + 0.0067 * 1890, kLightStep = 0.0134;

double WrapColumn(double a, double width) {
  a = std::fmod(a, width);
  return a < 0 ? a + width : a;
}

// Bilinear resampling to width x height; columns wrap, rows clamp.
TBitmapEx Resample(const TBitmapEx& source, std::int32_t width, std::int32_t height) {
  TBitmapEx src;
  src.Assign(source);
  src.Ensure32Bit();
  TBitmapEx out(width, height);
  const double sx = static_cast<double>(src.Width()) / width, sy = static_cast<double>(src.Height()) / height;
  for (std::int32_t y = 0; y < height; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, src.Height() - 1.0);
    const auto y0 = static_cast<std::int32_t>(fy);
    const std::int32_t y1 = std::min(y0 + 1, src.Height() - 1);
    const double ty = fy - y0;
    for (std::int32_t x = 0; x < width; ++x) {
      const double fx = WrapColumn((x + 0.5) * sx - 0.5, src.Width());
      const auto x0 = static_cast<std::int32_t>(fx);
      const std::int32_t x1 = (x0 + 1) % src.Width();
      const double tx = fx - x0;
      std::uint32_t pixel = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        auto at = [&](std::int32_t px, std::int32_t py) { return (src.GetPixel(px, py) >> shift) & 0xFF; };
        const double top = at(x0, y0) + (at(x1, y0) - static_cast<double>(at(x0, y0))) * tx;
        const double bottom = at(x0, y1) + (at(x1, y1) - static_cast<double>(at(x0, y1))) * tx;
        pixel |= static_cast<std::uint32_t>(std::lround(top + (bottom - top) * ty)) << shift;
      }
      out.SetPixel(x, y, pixel);
    }
  }
  return out;
}

// Point of the sphere shown by texel column x (continuous) and row y.
TVec3 TexelPoint(double x, double y, std::int32_t width, std::int32_t height) {
  const double lon = x * 2.0 * kPi / width, lat = (y + 0.5) * kPi / height;
  return {std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon)};
}

void ConfigureMapper(TPlanetMapper& mapper, std::int32_t size, double lightZ) {
  mapper.SetLightX(3.4);
  mapper.SetLightY(2.4);
  mapper.SetLightZ(lightZ);
  mapper.SetAngleX(21);
  mapper.SetAngleZ(30);
  mapper.SetWidth(size);
  mapper.SetHeight(size);
  mapper.Update();
}


}  // namespace

// Angular distance of every texel from the impact point, the bearing
// streaks of the ejecta rays and the lava veins.
struct TImpactScene::TSurface {
  std::int32_t Width = 0, Height = 0;
  std::vector<double> Angle, Rays, Veins;
};

TImpactScene::TImpactScene(const TBitmapEx& planet, const TBitmapEx& clouds)
    : Geometry_{{39.0, 25.0, 0.0}, 23.0, Normalize({0.52, -0.08, 0.85}), Normalize({0.78, -0.5, 0.38}), 9.0},
      Body_(Geometry_),
      Debris_(Geometry_, 20240611u),
      Layer_(kFrameWidth * kScale, kFrameHeight * kScale, kScale) {
  PlanetBase_ = Resample(planet, 2 * kPlanetMap, kPlanetMap);
  CloudBase_ = Resample(clouds, 2 * kCloudMap, kCloudMap);
  PlanetFrame_.Assign(PlanetBase_);
  CloudFrame_.Assign(CloudBase_);
  PlanetHi_.SetSize(kFrameWidth * kScale, kFrameHeight * kScale);
  CloudHi_.SetSize(kCloudMap, kCloudMap);
  Stars_.SetSize(kFrameWidth, kFrameHeight);
  ConfigureMapper(PlanetMapper_, kPlanetMap, kLightZ0);
  ConfigureMapper(CloudMapper_, kCloudMap, kLightZ0);
  RandSeed() = 4242u;  // the star field draws from the show's generator
  StarField_ = std::make_unique<ring::TStarEffect>();
  StarField_->SetTarget(&Stars_);
  Wound_.assign(static_cast<std::size_t>(PlanetBase_.Width() * PlanetBase_.Height()), TRgb{});
  BuildSurfaces();
}

TImpactScene::~TImpactScene() = default;

void TImpactScene::BuildSurfaces() {
  const double cell = Geometry_.ImpactTime * kCellsPerSecond;
  const TVec3 hit = Geometry_.ImpactPoint();
  auto build = [&](const TPlanetMapper& mapper, std::int32_t originX, std::int32_t originY, double offset,
                   const TBitmapEx& texture) {
    auto s = std::make_unique<TSurface>();
    s->Width = texture.Width();
    s->Height = texture.Height();
    // The texel under the impact point at the moment of the impact.
    const auto j = static_cast<std::int32_t>(std::floor(hit.X * kScale - originX));
    const auto i = static_cast<std::int32_t>(std::floor(hit.Y * kScale - originY));
    const TMapPoint& p = mapper.Point(j, i);
    const TVec3 centre = TexelPoint(WrapColumn(p.U + offset, s->Width), p.V, s->Width, s->Height);
    const TVec3 e1 = Normalize(Cross(centre, std::abs(centre.Y) < 0.9 ? TVec3{0, 1, 0} : TVec3{1, 0, 0}));
    const TVec3 e2 = Cross(centre, e1);
    const std::size_t n = static_cast<std::size_t>(s->Width * s->Height);
    s->Angle.resize(n);
    s->Rays.resize(n);
    s->Veins.resize(n);
    for (std::int32_t y = 0; y < s->Height; ++y)
      for (std::int32_t x = 0; x < s->Width; ++x) {
        const TVec3 q = TexelPoint(x + 0.5, y, s->Width, s->Height);
        const std::size_t k = static_cast<std::size_t>(y * s->Width + x);
        s->Angle[k] = std::acos(std::clamp(Dot(q, centre), -1.0, 1.0));
        const double bearing = std::atan2(Dot(q, e2), Dot(q, e1));
        const double ray = 0.5 + 0.5 * Fbm3({std::cos(bearing) * 5.0, std::sin(bearing) * 5.0, 0.5}, 77u, 3);
        s->Rays[k] = std::pow(Clamp01(ray * 1.25 - 0.1), 5.0);
        s->Veins[k] = std::pow(Clamp01(1.0 - std::abs(Fbm3(q * 6.0, 31u, 4)) * 2.2), 6.0);
      }
    return s;
  };
  PlanetSurface_ = build(PlanetMapper_, kPlanetX, kPlanetY, kPlanetOffset0 + kPlanetTurn * cell, PlanetBase_);
  CloudSurface_ = build(CloudMapper_, kCloudX, 0, kCloudOffset0 + kCloudTurn * cell, CloudBase_);
}

void TImpactScene::PaintPlanet(double since) {
  const double grow = SmoothStep(0.0, 0.6, since);
  const TSurface& s = *PlanetSurface_;
  for (std::int32_t y = 0; y < s.Height; ++y) {
    const std::uint32_t* in = PlanetBase_.ScanLine32(y);
    std::uint32_t* out = PlanetFrame_.ScanLine32(y);
    for (std::int32_t x = 0; x < s.Width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y * s.Width + x);
      const double a = s.Angle[k];
      if (a > 0.75) continue;
      // The crater floor blackens, the ejecta rays darken the land around it.
      const double scar = grow * std::min(1.0, 0.88 * SmoothStep(0.28, 0.05, a) +
                                                   0.5 * s.Rays[k] * SmoothStep(0.7, 0.16, a));
      std::uint32_t p = 0xFF000000u;
      const double ash[3] = {14, 16, 20};  // blue, green, red of the burnt ground
      for (int c = 0; c < 3; ++c) {
        const double v = ((in[x] >> (8 * c)) & 0xFF) * (1.0 - scar) + ash[c] * scar;
        p |= static_cast<std::uint32_t>(std::lround(v)) << (8 * c);
      }
      out[x] = p;
    }
  }
}

void TImpactScene::PaintClouds(double since) {
  // The blast clears a hole in the shell and heaps the clouds at its edge.
  const double reach = 0.62 * (1.0 - std::exp(-since / 1.1));
  const double heap = 0.35 * std::exp(-since / 2.0);
  const TSurface& s = *CloudSurface_;
  for (std::int32_t y = 0; y < s.Height; ++y) {
    const std::uint32_t* in = CloudBase_.ScanLine32(y);
    std::uint32_t* out = CloudFrame_.ScanLine32(y);
    for (std::int32_t x = 0; x < s.Width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y * s.Width + x);
      const double a = s.Angle[k];
      if (a > reach + 0.3) continue;
      const double edge = (a - reach) / 0.05;
      const double gain = SmoothStep(reach * 0.5, reach, a) * (1.0 + heap * std::exp(-edge * edge));
      std::uint32_t p = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const double v = std::min(255.0, ((in[x] >> (8 * c)) & 0xFF) * gain);
        p |= static_cast<std::uint32_t>(std::lround(v)) << (8 * c);
      }
      out[x] = p;
    }
  }
}

void TImpactScene::PaintWound(double since) {
  const TSurface& s = *PlanetSurface_;
  // The molten core widens for a second, then everything cools to embers.
  const double core = 0.1 + 0.06 * (1.0 - std::exp(-since / 0.8));
  const double heat = 0.2 + 1.05 * std::exp(-since / 5.5);
  const double veins = std::exp(-since / 9.0);
  // The shockwave running over the surface.
  const double front = 1.5 * (1.0 - std::exp(-since / 1.2));
  const double frontWidth = 0.03 + 0.02 * since;
  const double frontGlow = since < 7.0 ? 1.1 * std::exp(-since / 1.4) : 0.0;
  for (std::size_t k = 0; k < Wound_.size(); ++k) {
    const double a = s.Angle[k];
    TRgb e;
    if (a < 0.55) {
      // A ragged molten edge, and lava running out along the cracks.
      const double edge = core * (0.8 + 0.6 * s.Veins[k]);
      double h = heat * SmoothStep(edge, edge * 0.3, a);
      h = std::max(h, 0.95 * veins * s.Veins[k] * SmoothStep(0.5, 0.1, a));
      e = HeatColor(h) * (0.5 + 0.7 * h);
    }
    if (frontGlow > 0.0) {
      const double d = (a - front) / frontWidth;
      e += TRgb{1.0, 0.72, 0.45} * (frontGlow * std::exp(-d * d));
    }
    Wound_[k] = e;
  }
}

void TImpactScene::RenderCell(std::int32_t cell, TBitmapEx& frame) {
  // The stars and the debris only move forwards.
  for (std::int32_t c = LastCell_ + 1; c <= cell; ++c) {
    StarField_->Process();
    StarField_->Process();
    const double t = c / kCellsPerSecond;
    for (int sub = 0; sub < 4; ++sub) Debris_.Step(t + sub / (4.0 * kCellsPerSecond), 1.0 / (4.0 * kCellsPerSecond));
  }
  LastCell_ = std::max(LastCell_, cell);
  PlanetOffset_ = kPlanetOffset0 + kPlanetTurn * cell;
  CloudOffset_ = kCloudOffset0 + kCloudTurn * cell;
  LightZ_ = kLightZ0 + kLightStep * cell;
  PlanetMapper_.SetLightZ(LightZ_);
  CloudMapper_.SetLightZ(LightZ_);
  PlanetMapper_.Update();
  CloudMapper_.Update();
  const double t = cell / kCellsPerSecond;
  const double since = t - Geometry_.ImpactTime;
  if (since >= 0.0) {
    PaintPlanet(since);
    PaintClouds(since);
    PaintWound(since);
  }
  Compose(t, frame);
}

}  // namespace vt::impact
