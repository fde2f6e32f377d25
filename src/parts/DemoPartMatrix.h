// The opening scene: a rain of drops grows from a few columns into a dense
// curtain and thins out again; single characters of two sizes fall through
// it; the two words of the group's name drop letter by letter into place
// and fade away while the converter changes. It advances on every second
// process step only.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/BitmapFx.h"
#include "parts/MatrixCode.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPartMatrix final : public TDemoPart {
 public:
  static constexpr std::int32_t kCodeCount = 301;  // drops 0 .. 300
  static constexpr std::uint32_t kRestartSeed = 669;

  // Loads "gfx\font0.tga" and "gfx\font0A.tga" (relative to the working
  // directory); a missing or damaged file raises the loader's error.
  TDemoPartMatrix();

  std::int32_t Duration() override { return 760; }
  // Process counts every second call (Phase).
  std::int32_t StepsPerCount() const override { return 2; }
  void Restart() override;
  void Process() override;
  void Render() override;
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartMatrix"; }

  // Read access for tools and tests.
  const TBitmapEx& RainBitmap() const { return RainBitmap_; }
  const TMatrixCode& Codes(std::int32_t index) const {
    return Codes_[static_cast<std::size_t>(index)];
  }
  const TMatrixLetters& Letters() const { return Letters_; }
  std::int32_t BrightTicks() const { return BrightTicks_; }
  std::int32_t BrightCount() const { return BrightCount_; }
  std::int32_t DimTicks() const { return DimTicks_; }
  std::int32_t DimCount() const { return DimCount_; }
  std::int32_t ActiveCodes() const { return ActiveCodes_; }
  std::int32_t Phase() const { return Phase_; }

 private:
  void CreateDimGlyph(std::int32_t k);
  void CreateBrightGlyph(std::int32_t k);
  void CreateNameGlyphs(std::int32_t t);
  void FadeGlyphs(std::int32_t t);

  TBitmapEx RainBitmap_;
  TBitmapEx FontImage_;
  TBitmapEx BigFontImage_;
  TFxObject Fx_;
  std::array<TMatrixCode, kCodeCount> Codes_;
  TMatrixLetters Letters_;
  TBitmapFont Font_;
  TBitmapFont BigFont_;
  std::int32_t BrightTicks_ = 0;
  std::int32_t BrightCount_ = 0;
  std::int32_t DimTicks_ = 0;
  std::int32_t DimCount_ = 0;
  std::int32_t ActiveCodes_ = 0;
  std::int32_t Phase_ = 0;
};

// Font pictures, fonts and the filter's kernels: set up once (the filter's
// copy of the rain is refilled at every pass).
inline void TDemoPartMatrix::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  RainBitmap_.VisitState(state);
  for (TMatrixCode& code : Codes_) code.VisitState(state);
  Letters_.VisitState(state);
  state.Fields(BrightTicks_, BrightCount_, DimTicks_, DimCount_, ActiveCodes_, Phase_);
}

}  // namespace vt
