// What the three author cards share: the fields, the construction, the
// restart and the step (letters created from the card's table, both
// collections moved, the picture's slide grown). Each card's own unit
// gives its picture, letter table, targets, duration and render pipeline.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "effects/FastLetters.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/BitmapFx.h"
#include "parts/LetterCue.h"
#include "sequencing/DemoPart.h"

namespace vt {

// The bitmap a card's letter collection draws into.
enum class TCardLayer : std::uint8_t { Image, EffectBitmap, GlowBitmap };

struct TCardSetup {
  std::string_view PictureFile;
  std::span<const TLetterCue> Cues;
  TCardLayer LettersTarget;
  TCardLayer Letters2Target;
};

class TAuthorCard : public TDemoPart {
 public:
  // Picture slide limit: the picture stops at column 90 - 55 = 35.
  static constexpr std::int32_t kMaxSlide = 55;

  void Restart() override;
  void Process() override;
  void VisitState(TStateVisitor& state) override;

  std::span<const TLetterCue> Cues() const { return Setup_.Cues; }

  // Read access for tools and tests.
  const TFastLetters& Letters() const { return Letters_; }
  const TFastLetters& Letters2() const { return Letters2_; }
  const TBitmapEx& EffectBitmap() const { return EffectBitmap_; }
  const TBitmapEx& GlowBitmap() const { return GlowBitmap_; }
  const TBitmapEx& Picture() const { return Picture_; }
  std::int32_t Slide() const { return Slide_; }

 protected:
  // Loads "gfx\font0.tga", "gfx\font2A.tga" and the picture (relative to
  // the show's data folder); a missing or damaged file raises the loader's
  // error.
  explicit TAuthorCard(const TCardSetup& setup);

  // Cuts Slide back to its limit; the renders call it before drawing.
  void LimitSlide() {
    if (Slide_ > kMaxSlide) Slide_ = kMaxSlide;
  }

  // Raw value of the glow layer's pixels while no letters are drawn into
  // it: blended at weight 128 it halves the frame.
  static constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

  TBitmapEx EffectBitmap_;
  TBitmapEx GlowBitmap_;
  TBitmapEx FontImage_;
  TBitmapEx BigFontImage_;
  TBitmapEx Picture_;
  TBitmapFont Font_;
  TBitmapFont BigFont_;
  TFxObject Fx_;
  TFastLetters Letters_;
  TFastLetters Letters2_;
  std::int32_t Slide_ = 0;

 private:
  TBitmapEx* LayerBitmap(TCardLayer layer);
  // The effect layer black, the glow layer opaque black (as a card that
  // draws no letters into it blends it).
  void ClearLayers();
  // True when one of the card's letter collections draws into the layer.
  bool DrawsInto(TCardLayer layer) const {
    return Setup_.LettersTarget == layer || Setup_.Letters2Target == layer;
  }

  TCardSetup Setup_;
};

// The effect layer keeps its trails from step to step on a card that draws
// into it; on the others it stays black. The glow layer is refilled before
// every use on the card that draws into it and stays opaque black on the
// others. Font pictures, the picture, fonts and the filter's kernels are
// set up once.
inline void TAuthorCard::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  if (DrawsInto(TCardLayer::EffectBitmap)) EffectBitmap_.VisitState(state);
  Letters_.VisitState(state);
  Letters2_.VisitState(state);
  state.Field(Slide_);
}

}  // namespace vt
