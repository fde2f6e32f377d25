// The second card's timeline and its plain render.
#include "parts/DemoPartBexil.h"

#include <array>

#include "parts/Members.h"

namespace vt {

namespace {

constexpr const TMemberTexts& kMember = kBexilTexts;

constexpr std::array<TLetterCue, 7> kCues = {
    // Falls from the top: fast above row 0, slow between rows 0 and 25;
    // no sideways motion (the column band keeps its creation values).
    TLetterCue{.Step = 30, .Layer = llLetters, .Text = "CODE", .FontIndex = 1, .X = -4, .Y = -60,
               .SpeedX = 0.0, .SlowSpeedX = 0.0, .SpeedY = 8.0, .SlowSpeedY = 0.3, .SlowTop = 0,
               .SlowBottom = 25, .Color1 = 0xFFFF0000, .Color2 = 0xFFFFFFFF},
    SideCue(60, llLetters, "GFX", 1, 90, 2, -8.0, -0.4, -5, 20, 0xFFFF0000, 0xFFFFFFFF),
    SideCue(145, llLetters, kMember.FirstName, 0, -90, -4, 8.0, 0.7, -55, 60, 0xFF00FFFF,
         0x7F007F7F),
    SideCue(145, llLetters, kMember.FamilyName, 0, 90, 20, -8.0, -0.7, -80, 35, 0xFF0000FF,
         0x7F00007F),
    SideCue(360, llLetters, kMember.HandleUpper, 0, -90, 4, 8.0, 0.3, -10, 25, 0xFFFFFFFF,
         0x7F7F0000),
    SideCue(360, llLetters2, kMember.HandleUpper, 0, -90, 4, 8.0, 0.3, -10, 25, 0xFFFFFFFF,
         0x7F7F0000),
    SideCue(360, llLetters, kMember.HandleLower, 0, 90, 16, -8.0, -0.3, -10, 20, 0xFF7F0000,
         0xFFFFFFFF),
};

}  // namespace

TDemoPartBexil::TDemoPartBexil()
    : TAuthorCard({.PictureFile = "gfx\\Kelvaspin.tga",
                   .Cues = kCues,
                   .LettersTarget = TCardLayer::Image,
                   .Letters2Target = TCardLayer::Image}) {}

void TDemoPartBexil::Render() {
  TDemoPart::Render();
  // The effect and glow layers take no part in this card.
  Image().Fill(0);
  Picture_.DrawToDC(Image(), 15, 0, 0);
  LimitSlide();
  Letters_.Render();
  Letters2_.Render();
}

}  // namespace vt
