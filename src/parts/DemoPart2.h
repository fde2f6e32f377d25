// The second cloud scene: the planet and its cloud shell lit from below
// and in front, the star ring circling the other way. During the first
// third both textures cross-fade into second textures; during the second
// half the cloud shell fades out. The sphere maps are built once.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/PlanetFx.h"
#include "effects/RingStars.h"
#include "graphics/BitmapEx.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPart2 final : public TDemoPart {
 public:
  static constexpr std::int32_t kDuration = 2550;

  // Loads "gfx\clouds1.tga", "gfx\clouds2.tga", "gfx\test1.tga" and
  // "gfx\test2.tga" in that order; a missing or damaged file raises the
  // loader's error. Draws the ring stars from the generator last.
  TDemoPart2();

  std::int32_t Duration() override { return kDuration; }
  void Restart() override;
  void Process() override;
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  // The base's state, the stars, Phase and the blends' weight; a load mixes
  // the blends again for that weight. Not visited: the textures (loaded
  // once), the mappers (built once) and CloudLayer, whose disc the mapper
  // replaces in every Render before it is added (the rest stays black).
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPart2"; }

  // Weight (0..255) of the second textures over the first at step n:
  // min(n * 768 div 2550, 255).
  static std::int32_t TextureWeight(std::int32_t n);
  // Weight of the added cloud shell at step n: 255 up to 1275, then falling
  // linearly to 0 at 2550 and staying there.
  static std::int32_t CloudWeight(std::int32_t n);

  // Read access for tools and tests.
  const ring::TStarEffect& Stars() const { return *Stars_; }
  const TPlanetMapper& PlanetMapper() const { return PlanetMapper_; }
  const TPlanetMapper& CloudMapper() const { return CloudMapper_; }
  const TBitmapEx& PlanetBlend() const { return PlanetBlend_; }
  const TBitmapEx& CloudBlend() const { return CloudBlend_; }
  const TBitmapEx& CloudLayer() const { return CloudLayer_; }
  double Phase() const { return Phase_; }

 private:
  // Both blends := first texture, second drawn over it with weight w.
  void MixBlends(std::uint8_t w);

  std::unique_ptr<ring::TStarEffect> Stars_;
  TBitmapEx PlanetBlend_;
  TBitmapEx CloudBlend_;
  TBitmapEx CloudLayer_;
  TBitmapEx PlanetTexture_;
  TBitmapEx PlanetTexture2_;
  TBitmapEx CloudTexture_;
  TBitmapEx CloudTexture2_;
  TPlanetMapper PlanetMapper_;
  TPlanetMapper CloudMapper_;
  double Phase_ = -20.0;
  // Weight the two blends were last mixed with; -1 before the first render.
  std::int32_t BlendWeight_ = -1;
};

}  // namespace vt
