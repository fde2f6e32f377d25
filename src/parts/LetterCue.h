// A letter created at one step of a scene's timeline, as data: the scenes
// keep tables of these and scan them by step. Fields left at their
// defaults keep the animated letter's creation values, so a cue lists only
// what its scene sets.
#pragma once

#include <cstdint>
#include <span>

#include "effects/FastLetters.h"

namespace vt {

// Which of a scene's two letter collections a cue goes to.
enum TLetterLayer : std::uint8_t { llLetters = 0, llLetters2 = 1 };

struct TLetterCue {
  std::int32_t Step = 0;
  TLetterLayer Layer = llLetters;
  const char* Text = "A";
  std::int32_t FontIndex = 0;
  double X = -30.0;
  double Y = 10.0;
  double SpeedX = 0.0;
  double SlowSpeedX = 0.0;
  std::int32_t SlowLeft = 35;
  std::int32_t SlowRight = 45;
  double SpeedY = 0.0;
  double SlowSpeedY = 0.0;
  std::int32_t SlowTop = 20;
  std::int32_t SlowBottom = 30;
  std::uint32_t Color1 = 0xFFFF00FF;
  std::uint32_t Color2 = 0xFF00FF00;
};

// A letter that moves sideways only: SpeedX outside the column band
// (slowLeft, slowRight), slowSpeedX inside it; the row band and the
// vertical speeds keep their creation values.
constexpr TLetterCue SideCue(std::int32_t step, TLetterLayer layer, const char* text,
                             std::int32_t fontIndex, double x, double y, double speedX,
                             double slowSpeedX, std::int32_t slowLeft, std::int32_t slowRight,
                             std::uint32_t color1, std::uint32_t color2) {
  return TLetterCue{.Step = step, .Layer = layer, .Text = text, .FontIndex = fontIndex, .X = x,
                    .Y = y, .SpeedX = speedX, .SlowSpeedX = slowSpeedX, .SlowLeft = slowLeft,
                    .SlowRight = slowRight, .Color1 = color1, .Color2 = color2};
}

// Adds the letters of every cue of `step`, in table order, to the
// collection its layer names (letters2 may be null for one-layer scenes;
// such cues are then dropped).
inline void AddLetterCues(std::span<const TLetterCue> cues, std::int32_t step,
                          TFastLetters& letters, TFastLetters* letters2) {
  for (const TLetterCue& cue : cues) {
    if (cue.Step != step) continue;
    TFastLetters* target = cue.Layer == llLetters ? &letters : letters2;
    if (target == nullptr) continue;
    TFastLetter& l = target->Add();
    l.SetText(cue.Text);
    l.SetFontIndex(cue.FontIndex);
    l.SetX(cue.X);
    l.SetY(cue.Y);
    l.SetSpeedX(cue.SpeedX);
    l.SetSlowSpeedX(cue.SlowSpeedX);
    l.SetSlowLeft(cue.SlowLeft);
    l.SetSlowRight(cue.SlowRight);
    l.SetSpeedY(cue.SpeedY);
    l.SetSlowSpeedY(cue.SlowSpeedY);
    l.SetSlowTop(cue.SlowTop);
    l.SetSlowBottom(cue.SlowBottom);
    l.SetColor1(cue.Color1);
    l.SetColor2(cue.Color2);
  }
}

}  // namespace vt
