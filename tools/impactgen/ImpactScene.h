// The impact animation, frame by frame: the planet and its cloud shell
// (the cloud scene's textures and mapper settings, drawn four times finer
// and averaged down), the ring star field behind, the incoming body, the
// flash, the shockwaves over the surface and through the sky, the debris,
// the glowing wound that cools while the planet turns it away, and calm.
// Cells must be rendered in order: the stars and the debris move on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/PlanetFx.h"
#include "effects/RingStars.h"
#include "graphics/BitmapEx.h"
#include "impactgen/ImpactBodies.h"
#include "impactgen/ImpactLayer.h"
#include "impactgen/ImpactMath.h"

namespace vt::impact {

inline constexpr std::int32_t kFrameWidth = 80;
inline constexpr std::int32_t kFrameHeight = 50;
inline constexpr double kCellsPerSecond = 30.0;

class TImpactScene {
 public:
  // planet and clouds: the cloud scene's textures (any size; resampled).
  TImpactScene(const TBitmapEx& planet, const TBitmapEx& clouds);
  ~TImpactScene();

  // Renders cell `cell` into frame (80 x 50, 32 bits, alpha 255).
  void RenderCell(std::int32_t cell, TBitmapEx& frame);

  const TGeometry& Geometry() const { return Geometry_; }
  double BodyClosestApproach() const { return Body_.ClosestApproach(); }

 private:
  struct TSurface;  // per-texel fields of a sphere texture around the impact
  void BuildSurfaces();
  void PaintPlanet(double since);
  void PaintClouds(double since);
  void PaintWound(double since);
  void Compose(double t, TBitmapEx& frame);

  TGeometry Geometry_;
  TBody Body_;
  TDebris Debris_;
  TPlanetMapper PlanetMapper_;
  TPlanetMapper CloudMapper_;
  TBitmapEx PlanetBase_, CloudBase_;    // resampled textures
  TBitmapEx PlanetFrame_, CloudFrame_;  // this cell's textures (scar, cleared clouds)
  TBitmapEx PlanetHi_, CloudHi_;        // the mappers' fine output
  TBitmapEx Stars_;                     // 80 x 50 star background
  std::unique_ptr<ring::TStarEffect> StarField_;
  std::unique_ptr<TSurface> PlanetSurface_, CloudSurface_;
  std::vector<TRgb> Wound_;  // emitted light per planet texel
  TLayer Layer_;
  double PlanetOffset_ = 0, CloudOffset_ = 0, LightZ_ = 0;
  std::int32_t LastCell_ = -1;
};

}  // namespace vt::impact
