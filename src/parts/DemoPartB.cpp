// The title scene's timeline (a table of letter cues scanned by step), its
// flight star field and its composition.
#include "parts/DemoPartB.h"

#include <algorithm>
#include <array>

#include "ascii/ShowMapperIndex.h"
#include "base/Colors.h"
#include "base/Random.h"
#include "parts/LetterCue.h"
#include "parts/PartFonts.h"

namespace vt {
namespace flight {

TStarEffect::TStarEffect() {
  for (TFlightStar& star : Stars_) {
    star.X = RandomInt(80) - 40;
    star.Y = RandomInt(50) - 25;
    star.Z = RandomInt(200);
    RandomInt(5);  // drawn and unused; keeps the sequence of draws
  }
}

void TStarEffect::Process() {
  for (TFlightStar& star : Stars_) {
    star.Z += 4;
    if (star.Z > 199) {
      star.Z = 0;
      star.X = RandomInt(80) - 40;
      star.Y = RandomInt(50) - 25;
      RandomInt(5);
    }
  }
}

void TStarEffect::Render() const {
  if (Target_ == nullptr) return;
  // The field is laid out for 90 x 60; a smaller target cuts it further.
  const std::int32_t w = std::min(90, Target_->Width());
  const std::int32_t h = std::min(60, Target_->Height());
  for (const TFlightStar& star : Stars_) {
    const std::int32_t d = star.Z - 200;  // -200 .. -1: mirrors through the centre
    const std::int32_t sx = star.X * 200 / d + 40;
    const std::int32_t sy = star.Y * 200 / d + 25;
    if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
      Target_->SetPixel(sx, sy, static_cast<std::uint32_t>(star.Z + 55));
    }
  }
}

}  // namespace flight

namespace {

constexpr std::int32_t kTitleSlots = 10;
constexpr std::int32_t kCueCount = 2 + 4 + 2 * kTitleSlots + 4 + 3;

constexpr std::array<TLetterCue, kCueCount> BuildCues() {
  std::array<TLetterCue, kCueCount> cues{};
  std::size_t n = 0;
  // The group's name, first line first (drawn on top where they overlap).
  cues[n++] = {.Step = 100, .Text = "VELTRIS", .FontIndex = 1, .X = -100, .Y = 4, .SpeedX = 5.0,
               .SlowSpeedX = 0.3, .SlowLeft = -30, .SlowRight = 10, .Color1 = 0xFFFF0000,
               .Color2 = 0xFFFFDEAD};
  cues[n++] = {.Step = 100, .Text = "VASHT", .FontIndex = 1, .X = 90, .Y = 24, .SpeedX = -5.0,
               .SlowSpeedX = -0.3, .SlowLeft = -10, .SlowRight = 30, .Color1 = 0xFFFFDEAD,
               .Color2 = 0xFFFF0000};
  // "PRESENTS" with three ghosts.
  struct TPresents {
    std::int32_t Step;
    double Y;
    std::uint32_t Color1, Color2;
  };
  constexpr TPresents kPresents[] = {{270, 7, 0x3FDEAD00, 0x1FDD0000},
                                     {310, 17, 0xFF00DEAD, 0xFF0000DD},
                                     {313, 15, 0x1F00DEAD, 0x3F0000DD},
                                     {316, 19, 0x3F00DEAD, 0x1F0000DD}};
  for (const TPresents& p : kPresents) {
    cues[n++] = {.Step = p.Step, .Text = "PRESENTS", .FontIndex = 1, .X = 90, .Y = p.Y,
                 .SpeedX = -9.0, .SlowSpeedX = -1.0, .SlowLeft = -65, .SlowRight = 20,
                 .Color1 = p.Color1, .Color2 = p.Color2};
  }
  // The title along a curve: a solid letter per slot, its echo ten steps later.
  constexpr const char* kLetters[kTitleSlots] = {"V", "O", "R", "T", "H", "A", "L", "U", "N", "E"};
  constexpr std::int32_t kRows[kTitleSlots] = {-6, 0, 6, 10, 14, 20, 14, 8, 2, -4};
  for (std::int32_t j = 0; j < kTitleSlots; ++j) {
    const TLetterCue solid = {.Step = 430 + 20 * j, .Text = kLetters[j], .FontIndex = 0, .X = 90,
                              .Y = static_cast<double>(kRows[j]), .SpeedX = -3.0,
                              .SlowSpeedX = -0.3, .SlowLeft = -15 + 5 * j,
                              .SlowRight = 10 + 5 * j, .Color1 = 0xFF00DEAD,
                              .Color2 = 0xFF0000DD};
    TLetterCue echo = solid;
    echo.Step = 440 + 20 * j;
    echo.Color1 = 0x7F00DEAD;
    echo.Color2 = 0x7F0000DD;
    cues[n++] = solid;
    cues[n++] = echo;
  }
  // "FOR" at every step 730 < T < 800 with T mod 16 = 0, fading per copy;
  // the empty column band (900 .. 900) leaves it falling straight down.
  for (std::int32_t t = 731; t < 800; ++t) {
    if (t % 16 != 0) continue;
    cues[n++] = {.Step = t, .Text = "FOR", .FontIndex = 1, .X = 5, .Y = -50, .SlowLeft = 900,
                 .SlowRight = 900, .SpeedY = 3.0, .SlowSpeedY = 0.3, .SlowTop = -10,
                 .SlowBottom = 35,
                 .Color1 = 0x4F00DD00u - static_cast<std::uint32_t>((t - 730) % 128) * (1u << 24),
                 .Color2 = 0xFF00DDDDu - static_cast<std::uint32_t>((t - 730) % 255) * (1u << 24)};
  }
  // The event's name with two echoes, drifting up while it crosses.
  struct TEvent {
    std::int32_t Step;
    std::uint32_t Color1, Color2;
  };
  constexpr TEvent kEvents[] = {{770, 0xFF00DD00, 0xFF00DDDD},
                                {780, 0x2F00DD00, 0x2F00DDDD},
                                {795, 0x1F00DD00, 0x1F00DDDD}};
  for (const TEvent& e : kEvents) {
    cues[n++] = {.Step = e.Step, .Text = kEventName, .FontIndex = 0, .X = -150, .Y = 30,
                 .SpeedX = 5.0, .SlowSpeedX = 0.1, .SlowLeft = -15, .SlowRight = 80,
                 .SpeedY = -6.0, .SlowSpeedY = -0.2, .SlowTop = -10, .SlowBottom = 50,
                 .Color1 = e.Color1, .Color2 = e.Color2};
  }
  return cues;
}

constexpr std::array<TLetterCue, kCueCount> kCues = BuildCues();
static_assert(kCues.back().Step == 795, "every cue slot is filled");

}  // namespace

TDemoPartAfterM::TDemoPartAfterM() {
  SceneBitmap_.SetPixelFormat(pf32bit);
  SceneBitmap_.SetSize(90, 60);
  TopImage_.LoadFromFileAs("gfx\\iniTop.tga", ikAuto);
  BottomImage_.LoadFromFileAs("gfx\\iniBottom.tga", ikAuto);
  TitleFontImage_.LoadFromFileAs("gfx\\Font0A.tga", ikAuto);
  SmallFontImage_.LoadFromFileAs("gfx\\Font1.tga", ikAuto);
  SetUpFont(TitleFont_, TitleFontImage_, kFont0A);
  SetUpFont(SmallFont_, SmallFontImage_, kFont1);
  Fx_.SetWidth(SceneBitmap_.Width());
  Fx_.SetHeight(SceneBitmap_.Height());
  Fx_.SetRadialKernels();
  SetMapperIndex(kShades64Mapper);
  Stars_.SetTarget(&SceneBitmap_);
  Letters_.SetFont(&TitleFont_);
  Letters_.SetAltFont(&SmallFont_);
  Letters_.SetTarget(&Image());
}

void TDemoPartAfterM::Restart() {
  TDemoPart::Restart();
  SceneBitmap_.FillRect(Rect(0, 0, SceneBitmap_.Width(), SceneBitmap_.Height()), clBlack);
  Letters_.Clear();
}

void TDemoPartAfterM::Process() {
  if (Counter() >= Duration()) return;
  TDemoPart::Process();
  const std::int32_t t = Counter();
  if (BottomX_ < 0) ++BottomX_;
  if (TopX_ > 0) --TopX_;
  AddLetterCues(kCues, t, Letters_, nullptr);
  Letters_.Process();
  Stars_.Process();
}

void TDemoPartAfterM::Render() {
  TDemoPart::Render();
  if (Counter() <= 480) {
    SceneBitmap_.Fill(0x3F000000);
  } else {
    // Not cleared from here on: filtering at every call turns the moving
    // stars into trails streaming out of the centre.
    Fx_.Apply(SceneBitmap_);
    SceneBitmap_.SetPixel(44, 30, 0);
  }
  Stars_.Render();
  SceneBitmap_.DrawToDC(Image(), -5, -5, 0);
  TopImage_.DrawGradient(Image(), TopX_, 6, 0, 0xFFDEAD00, 0xFFFFDEAD);
  BottomImage_.DrawGradient(Image(), BottomX_, 38, 0, 0xFF0000FF, 0xFFFF00FF);
  Letters_.Render();
}

}  // namespace vt
