// The first cloud scene: a textured planet turning in front of the ring
// star field, wrapped in a slightly larger cloud shell that turns the other
// way and is added onto the picture. The light starts behind the planet
// (a thin lit crescent at the lower right) and swings to its front, so
// both sphere maps are rebuilt every step.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/PlanetFx.h"
#include "effects/RingStars.h"
#include "graphics/BitmapEx.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPart1 final : public TDemoPart {
 public:
  // Loads "gfx\test1.tga" and "gfx\clouds1.tga"; a missing or damaged file
  // raises the loader's error. Draws the ring stars from the generator last.
  TDemoPart1();

  std::int32_t Duration() override { return 1950; }
  void Restart() override;
  void Process() override;
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  // The base's state, the stars, both mappers' settings and Phase. Not
  // visited: the textures (loaded once) and CloudLayer, whose disc the
  // mapper replaces in every Render before it is added (the rest stays black).
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPart1"; }

  // Read access for tools and tests.
  const ring::TStarEffect& Stars() const { return *Stars_; }
  const TPlanetMapper& PlanetMapper() const { return PlanetMapper_; }
  const TPlanetMapper& CloudMapper() const { return CloudMapper_; }
  const TBitmapEx& CloudLayer() const { return CloudLayer_; }
  double Phase() const { return Phase_; }

 private:
  std::unique_ptr<ring::TStarEffect> Stars_;
  TBitmapEx PlanetTexture_;
  TBitmapEx CloudTexture_;
  TBitmapEx CloudLayer_;
  TPlanetMapper PlanetMapper_;
  TPlanetMapper CloudMapper_;
  double Phase_ = 0.0;
};

}  // namespace vt
