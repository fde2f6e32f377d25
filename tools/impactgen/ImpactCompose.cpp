// Putting one cell of the impact together: the fine planet and cloud
// pictures with the wound's own light, the body, the flash, the sky's
// shockwave and the debris, averaged down over the star background.
#include <algorithm>
#include <cmath>

#include "impactgen/ImpactScene.h"

namespace vt::impact {

namespace {

constexpr std::int32_t kScale = 4;
constexpr std::int32_t kPlanetX = 16 * kScale, kPlanetY = 2 * kScale, kCloudX = 14 * kScale;
constexpr double kCloudWeight = 126.0 / 256.0;  // the cloud scene's additive weight 127

TRgb Unpack(std::uint32_t p) {
  return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
}

std::uint8_t ToByte(double v) {
  // Soft shoulder instead of a hard clip, so the flash keeps some shape.
  if (v > 0.8) v = 0.8 + 0.2 * (1.0 - std::exp(-(v - 0.8) / 0.2));
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

void TImpactScene::Compose(double t, TBitmapEx& frame) {
  Stars_.Fill(0);
  StarField_->Render();
  PlanetHi_.Fill(0);
  CloudHi_.Fill(0);
  PlanetMapper_.Draw(PlanetFrame_, PlanetHi_, PlanetOffset_, kPlanetX, kPlanetY);
  CloudMapper_.Draw(CloudFrame_, CloudHi_, CloudOffset_, 0, 0);
  Layer_.Clear();

  // The planet covers the stars; the wound shines whatever the light.
  const std::int32_t tw = PlanetFrame_.Width();
  const double r = PlanetMapper_.MapWidth() / 2.0;
  for (std::int32_t i = 0; i < PlanetMapper_.MapHeight(); ++i) {
    const TMapSpan& span = PlanetMapper_.Span(i);
    const std::uint32_t* row = PlanetHi_.ScanLine32(kPlanetY + i);
    for (std::int32_t k = 0; k < span.Count; ++k) {
      const std::int32_t j = span.Start + k, x = kPlanetX + j, y = kPlanetY + i;
      const TMapPoint& p = span.First[k];
      const double rim = std::clamp(r - std::hypot(r - 0.5 - j, r - 0.5 - i), 0.0, 1.0);
      Layer_.Coverage(x, y) = rim;
      const double a = std::fmod(p.U + PlanetOffset_, tw);
      const auto column = static_cast<std::int32_t>(a < 0 ? a + tw : a) % tw;
      Layer_.At(x, y) = Unpack(row[x]) + Wound_[static_cast<std::size_t>(p.V * tw + column)] * rim;
    }
  }
  for (std::int32_t y = 0; y < CloudHi_.Height(); ++y) {
    const std::uint32_t* row = CloudHi_.ScanLine32(y);
    for (std::int32_t x = 0; x < CloudHi_.Width(); ++x)
      if (row[x] != 0) Layer_.At(kCloudX + x, y) += Unpack(row[x]) * kCloudWeight;
  }

  Body_.Draw(Layer_, t);
  const TVec3 hit = Geometry_.ImpactPoint();
  const double since = t - Geometry_.ImpactTime;
  double whiteout = 0.0;
  if (since >= 0.0) {
    whiteout = 0.9 * std::exp(-since / 0.1);
    // The fireball: a hot core and a wide glow that fade within seconds.
    Layer_.Splat(hit.X, hit.Y, 1.2 + 4.0 * (1.0 - std::exp(-since / 0.3)),
                 TRgb{1.0, 0.92, 0.75} * (2.6 * std::exp(-since / 0.45)));
    Layer_.Splat(hit.X, hit.Y, 6.0 + 10.0 * (1.0 - std::exp(-since / 0.6)),
                 TRgb{1.0, 0.55, 0.2} * (0.55 * std::exp(-since / 1.1)));
    if (since < 6.0) {
      // The shockwave through the sky, thinning as it spreads.
      const double radius = 2.0 + 48.0 * (1.0 - std::exp(-since / 1.0)) + 5.0 * since;
      Layer_.Ring(hit.X, hit.Y, radius, 0.45 + 0.25 * since,
                  TRgb{0.65, 0.8, 1.0} * (0.9 * std::exp(-since / 0.9)));
    }
  }
  Debris_.Draw(Layer_);

  frame.SetSize(kFrameWidth, kFrameHeight);
  for (std::int32_t y = 0; y < kFrameHeight; ++y) {
    const std::uint32_t* star = Stars_.ScanLine32(y);
    std::uint32_t* out = frame.ScanLine32(y);
    for (std::int32_t x = 0; x < kFrameWidth; ++x) {
      const double cover = Layer_.FrameCoverage(x, y);
      const TRgb light = Unpack(star[x]) * (1.0 - cover) + Layer_.FrameLight(x, y) +
                         TRgb{1.0, 0.97, 0.9} * whiteout;
      out[x] = 0xFF000000u | (static_cast<std::uint32_t>(ToByte(light.R)) << 16) |
               (static_cast<std::uint32_t>(ToByte(light.G)) << 8) | ToByte(light.B);
    }
  }
}

}  // namespace vt::impact
