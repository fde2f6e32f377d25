// The credits scene: on a black frame the production's title glides in
// from the right along row 31, then the seven letters of CREDITS arrive on
// a falling diagonal, red turning to yellow, each dashing off to the left
// once it passes its own mark. The whole frame is shown at half brightness.
#pragma once

#include <cstdint>
#include <span>

#include "effects/FastLetters.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "parts/LetterCue.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPartCredits final : public TDemoPart {
 public:
  // Loads "gfx\font0.tga" and "gfx\font2A.tga" (relative to the working
  // directory); a missing or damaged file raises the loader's error.
  TDemoPartCredits();

  std::int32_t Duration() override { return 360; }
  void Restart() override;
  void Process() override;
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartCredits"; }

  // The timeline: which letters are created at which step.
  static std::span<const TLetterCue> Cues();

  // Read access for tools and tests.
  const TFastLetters& Letters() const { return Letters_; }
  const TBitmapEx& GlowBitmap() const { return GlowBitmap_; }

 private:
  TBitmapEx GlowBitmap_;
  TBitmapEx FontImage_;
  TBitmapEx BigFontImage_;
  TBitmapFont Font_;
  TBitmapFont BigFont_;
  TFastLetters Letters_;
};

// The glow layer stays opaque black for good; font pictures and fonts are
// set up once.
inline void TDemoPartCredits::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  Letters_.VisitState(state);
}

}  // namespace vt
