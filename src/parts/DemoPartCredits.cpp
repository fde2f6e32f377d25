// The credits scene's timeline (one cue per letter, scanned by step) and
// its composition: letters on black, then halved by an opaque black layer.
#include "parts/DemoPartCredits.h"

#include <array>

#include "ascii/ShowMapperIndex.h"
#include "parts/PartFonts.h"

namespace vt {

namespace {

// The title drifts at one pixel per step; the CREDITS letters drift in at
// one pixel and rush off at five while -20 < X < SlowRight (the slow-zone
// speed is the fast one here). No vertical motion: both row bounds 0.
constexpr TLetterCue Credit(std::int32_t step, const char* text, double y, double slowSpeedX,
                            std::int32_t slowRight, std::uint32_t color1, std::uint32_t color2) {
  return TLetterCue{.Step = step, .Text = text, .FontIndex = 0, .X = 90, .Y = y, .SpeedX = -1.0,
                    .SlowSpeedX = slowSpeedX, .SlowLeft = -20, .SlowRight = slowRight,
                    .SpeedY = 0.0, .SlowSpeedY = 0.0, .SlowTop = 0, .SlowBottom = 0,
                    .Color1 = color1, .Color2 = color2};
}

constexpr std::array<TLetterCue, 8> kCues = {
    Credit(60, "Vorthalune", 31, -1.0, 10, 0xFFFF0000, 0xFFFFFFFF),
    Credit(200, "C", -5, -5.0, 10, 0xFF0000FF, 0x7F0000FF),
    Credit(215, "R", 0, -5.0, 15, 0xFF002FFF, 0x7F002FFF),
    Credit(230, "E", 5, -5.0, 20, 0xFF004FFF, 0x7F004FFF),
    Credit(245, "D", 10, -5.0, 25, 0xFF006FFF, 0x7F006FFF),
    Credit(260, "I", 15, -5.0, 30, 0xFF008FFF, 0x7F008FFF),
    Credit(275, "T", 20, -5.0, 35, 0xFF00AFFF, 0x7F00AFFF),
    Credit(290, "S", 25, -5.0, 40, 0xFF00DFFF, 0x7F00DFFF),
};

}  // namespace

std::span<const TLetterCue> TDemoPartCredits::Cues() { return kCues; }

TDemoPartCredits::TDemoPartCredits() {
  GlowBitmap_.SetPixelFormat(pf32bit);
  GlowBitmap_.SetSize(90, 60);
  // Nothing is ever drawn into the layer: it stays opaque black for good.
  GlowBitmap_.Fill(0xFF000000u);
  LoadFont(Font_, FontImage_, kFont0);
  LoadFont(BigFont_, BigFontImage_, kFont2A);
  SetMapperIndex(kShades64Mapper);
  Letters_.SetFont(&Font_);
  Letters_.SetAltFont(&BigFont_);
  Letters_.SetTarget(&Image());
}

void TDemoPartCredits::Restart() {
  TDemoPart::Restart();
  Letters_.Clear();
}

void TDemoPartCredits::Process() {
  const std::int32_t k = Counter();
  if (k >= Duration()) return;
  AddLetterCues(kCues, k, Letters_, nullptr);
  Letters_.Process();
  TDemoPart::Process();
}

void TDemoPartCredits::Render() {
  TDemoPart::Render();
  Image().Fill(0);
  Letters_.Render();
  // The opaque black layer over the whole frame at weight 128 halves every
  // colour byte.
  GlowBitmap_.DrawAlpha(Image(), -1, -1, 0, 128);
}

}  // namespace vt
