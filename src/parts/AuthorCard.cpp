// Construction, restart and step shared by the three author cards.
#include "parts/AuthorCard.h"

#include "ascii/ShowMapperIndex.h"
#include "parts/PartFonts.h"

namespace vt {

TAuthorCard::TAuthorCard(const TCardSetup& setup) : Setup_(setup) {
  EffectBitmap_.SetPixelFormat(pf32bit);
  EffectBitmap_.SetSize(90, 60);
  GlowBitmap_.SetPixelFormat(pf32bit);
  GlowBitmap_.SetSize(90, 60);
  ClearLayers();
  Fx_.SetWidth(EffectBitmap_.Width());
  Fx_.SetHeight(EffectBitmap_.Height());
  Fx_.SetSwirlKernels();
  LoadFont(Font_, FontImage_, kFont0);
  LoadFont(BigFont_, BigFontImage_, kFont2A);
  SetMapperIndex(kShades64Mapper);
  Letters_.SetFont(&Font_);
  Letters_.SetAltFont(&BigFont_);
  Letters_.SetTarget(LayerBitmap(setup.LettersTarget));
  Letters2_.SetFont(&Font_);
  Letters2_.SetAltFont(&BigFont_);
  Letters2_.SetTarget(LayerBitmap(setup.Letters2Target));
  Picture_.LoadFromFileAs(setup.PictureFile, ikAuto);
}

TBitmapEx* TAuthorCard::LayerBitmap(TCardLayer layer) {
  switch (layer) {
    case TCardLayer::EffectBitmap: return &EffectBitmap_;
    case TCardLayer::GlowBitmap: return &GlowBitmap_;
    case TCardLayer::Image: break;
  }
  return &Image();
}

void TAuthorCard::ClearLayers() {
  EffectBitmap_.FillRect(Rect(0, 0, EffectBitmap_.Width(), EffectBitmap_.Height()), clBlack);
  GlowBitmap_.Fill(kOpaqueBlack);
}

void TAuthorCard::Restart() {
  TDemoPart::Restart();
  ClearLayers();
  // Both collections and the slide start over, so a card restarted after
  // it has played plays the same way again (the show restarts only before
  // the first step, where they are empty and 0 anyway).
  Letters_.Clear();
  Letters2_.Clear();
  Slide_ = 0;
}

void TAuthorCard::Process() {
  const std::int32_t k = Counter();
  if (k >= Duration()) return;
  AddLetterCues(Setup_.Cues, k, Letters_, &Letters2_);
  Letters_.Process();
  Letters2_.Process();
  Slide_ += 2;
  TDemoPart::Process();
}

}  // namespace vt
