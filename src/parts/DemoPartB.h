// The title scene: over a star field flying towards the viewer two banners
// slide in, the group's name flies in on two lines, "PRESENTS" passes with
// three ghosts, the title is spelled letter by letter with echoes, "FOR"
// falls four times and the event's name crosses with two echoes. From
// step 481 the star field leaves radial trails.
#pragma once

#include <array>
#include <cstdint>

#include "effects/FastLetters.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/BitmapFx.h"
#include "sequencing/DemoPart.h"

namespace vt {

namespace flight {

// One star: offset from the centre and depth (0 far, 199 nearest).
struct TFlightStar {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Z = 0;
};

// 256 stars flying straight at the viewer from depth 200; each is a blue
// point brightening as it approaches, reborn far away when it arrives.
// Not the ring field of the cloud scenes, which shares the name.
class TStarEffect {
 public:
  static constexpr std::int32_t kStarCount = 256;

  // Draws X, Y, Z and one unused value per star from the shared generator.
  TStarEffect();

  // Not owned; the title scene's 90 x 60 scene bitmap.
  void SetTarget(TBitmapEx* bitmap) { Target_ = bitmap; }
  TBitmapEx* Target() const { return Target_; }

  // Every star 4 nearer; one past 199 is reborn at depth 0 with a new offset.
  void Process();
  // Writes each visible star as raw blue Z + 55; nothing without a target.
  void Render() const;

  const TFlightStar& Stars(std::int32_t index) const {
    return Stars_[static_cast<std::size_t>(index)];
  }
  TFlightStar& Stars(std::int32_t index) { return Stars_[static_cast<std::size_t>(index)]; }

  // The stars; the target is set once by the owner and not visited.
  void VisitState(TStateVisitor& state) { state.Field(Stars_); }

 private:
  std::array<TFlightStar, kStarCount> Stars_;
  TBitmapEx* Target_ = nullptr;
};

}  // namespace flight

// The fictional occasion the production was made for; five characters.
inline constexpr const char* kEventName = "KAVRO";

class TDemoPartAfterM final : public TDemoPart {
 public:
  // Loads "gfx\iniTop.tga", "gfx\iniBottom.tga", "gfx\Font0A.tga" and
  // "gfx\Font1.tga" (relative to the show's data folder); a missing or
  // damaged file raises the loader's error.
  TDemoPartAfterM();

  std::int32_t Duration() override { return 1040; }
  void Restart() override;
  void Process() override;
  void Render() override;
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartAfterM"; }

  // Read access for tools and tests.
  const TBitmapEx& SceneBitmap() const { return SceneBitmap_; }
  const TFastLetters& Letters() const { return Letters_; }
  const flight::TStarEffect& Stars() const { return Stars_; }
  std::int32_t TopX() const { return TopX_; }
  std::int32_t BottomX() const { return BottomX_; }

 private:
  TBitmapEx SceneBitmap_;
  TBitmapEx TopImage_;
  TBitmapEx BottomImage_;
  TBitmapEx TitleFontImage_;
  TBitmapEx SmallFontImage_;
  TFxObject Fx_;
  TBitmapFont TitleFont_;
  TBitmapFont SmallFont_;
  flight::TStarEffect Stars_;
  TFastLetters Letters_;
  std::int32_t TopX_ = 90;
  std::int32_t BottomX_ = -90;
};

// Banners, font pictures, fonts and the filter's kernels: set up once (the
// filter's copy of the scene is refilled at every pass).
inline void TDemoPartAfterM::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  SceneBitmap_.VisitState(state);
  Stars_.VisitState(state);
  Letters_.VisitState(state);
  state.Fields(TopX_, BottomX_);
}

}  // namespace vt
