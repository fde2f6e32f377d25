// The music card's timeline and its filtered, blended render.
#include "parts/DemoPartNardun.h"

#include <array>

#include "parts/Members.h"

namespace vt {

namespace {

// Plays a table of timed letter cues and composes each frame from a picture and two letter layers.
// Cues of the first collection land in a layer that is filtered and kept between renders, those of
// the second in one blacked at every render. Render then stacks picture, second layer and first
// layer.
constexpr const TMemberTexts& kMember = kNardunTexts;

constexpr std::array<TLetterCue, 7> kCues = {
    SideCue(40, llLetters, "MUSIC", 1, 100, 4, -8.0, -0.3, -50, 30, 0xFFFF0000, 0xFFFFFFFF),
    SideCue(40, llLetters2, "MUSIC", 1, 100, 4, -8.0, -0.3, -50, 30, 0xFFFF0000, 0xFFFFFFFF),
    SideCue(130, llLetters, kMember.FirstName, 0, -145, -4, 8.0, 0.5, -15, 70, 0xFF00FFFF,
         0xFF007F7F),
    SideCue(130, llLetters, kMember.FamilyName, 0, 90, 30, -8.0, -0.5, -40, 45, 0xFF00007F,
         0xFF0000FF),
    SideCue(300, llLetters, kMember.HandleUpper, 0, -90, 4, 8.0, 0.2, 5, 25, 0xFF00FF00, 0x7F007F00),
    SideCue(300, llLetters2, kMember.HandleUpper, 0, -90, 4, 8.0, 0.2, 5, 25, 0xFF00FF00,
         0x7F007F00),
    SideCue(300, llLetters, kMember.HandleLower, 0, 90, 16, -8.0, -0.2, 15, 35, 0xFF7FFF7F,
         0x7F1F7F1F),
};

}  // namespace

TDemoPartNardun::TDemoPartNardun()
    : TAuthorCard({.PictureFile = "gfx\\Nardun.tga",
                   .Cues = kCues,
                   .LettersTarget = TCardLayer::EffectBitmap,
                   .Letters2Target = TCardLayer::GlowBitmap}) {}

void TDemoPartNardun::Render() {
  TDemoPart::Render();
  // The effect layer is never cleared: filtering at every render (twice
  // per shown frame) turns its letters into swirling trails.
  Fx_.Apply(EffectBitmap_);
  Image().Fill(0);
  GlowBitmap_.Fill(0);
  LimitSlide();
  Letters_.Render();
  Letters2_.Render();
  EffectBitmap_.SetAlphaChannel(255);
  GlowBitmap_.SetAlphaChannel(255);
  // Slide_ moves the left edge, so a slide of 55 puts it at 90 - 55 = 35.
  Picture_.DrawAlpha(Image(), 90 - Slide_, 0, 0, 255);
  // Where no letter was drawn this layer is opaque black, so blending it at 128 of 255 also
  // darkens the picture to about half.
  GlowBitmap_.DrawAlpha(Image(), -1, -1, 0, 128);
  // Added after the blend, so the trails are not halved with the picture.
  EffectBitmap_.DrawAdd(Image(), -1, -1, 0, 255);
}

}  // namespace vt
