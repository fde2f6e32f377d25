// The third card's timeline and its render: the picture and the second
// collection halved by the black glow layer, the trails added.
#include "parts/DemoPartTavik.h"

#include <array>

#include "parts/Members.h"

namespace vt {

namespace {

constexpr const TMemberTexts& kMember = kTavikTexts;

constexpr std::array<TLetterCue, 7> kCues = {
    SideCue(64, llLetters2, "CODE - GFX", 1, 100, 4, -8.0, -1.0, -200, 15, 0xFFFF0000, 0xFFFFFFFF),
    SideCue(65, llLetters2, "CODE - GFX", 1, 100, 4, -8.0, -1.0, -200, 20, 0xFFFFFFFF, 0xFF0000FF),
    SideCue(150, llLetters, kMember.FirstName, 0, -145, -4, 8.0, 0.5, -105, 10, 0xFF00FFFF,
         0x1F007F7F),
    SideCue(150, llLetters, kMember.FamilyName, 0, 90, 30, -8.0, -0.5, -60, 55, 0x1F00007F,
         0xFF0000FF),
    SideCue(380, llLetters, kMember.HandleUpper, 0, -90, 4, 8.0, 0.3, -10, 25, 0xFF00FF00,
         0x7F007F00),
    SideCue(380, llLetters2, kMember.HandleUpper, 0, -90, 4, 8.0, 0.3, -10, 25, 0xFF00FF00,
         0x7F007F00),
    SideCue(380, llLetters, kMember.HandleLower, 0, 90, 16, -8.0, -0.3, -5, 30, 0xFF7FFF7F,
         0x7F1F7F1F),
};

}  // namespace

TDemoPartTavik::TDemoPartTavik()
    : TAuthorCard({.PictureFile = "gfx\\Tavik2.tga",
                   .Cues = kCues,
                   .LettersTarget = TCardLayer::EffectBitmap,
                   .Letters2Target = TCardLayer::Image}) {}

void TDemoPartTavik::Render() {
  TDemoPart::Render();
  Fx_.Apply(EffectBitmap_);
  Image().Fill(0);
  LimitSlide();
  Letters_.Render();
  EffectBitmap_.SetAlphaChannel(255);
  Picture_.DrawAlpha(Image(), -5, 0, 0, 255);
  Letters2_.Render();
  // Nothing is drawn into the glow layer here, so it stays opaque black
  // (as the card leaves it): this halves the picture and the second
  // collection's texts.
  GlowBitmap_.DrawAlpha(Image(), -1, -1, 0, 128);
  EffectBitmap_.DrawAdd(Image(), -1, -1, 0, 255);
}

}  // namespace vt
