// Motion and drawing of the animated letters.
#include "effects/FastLetters.h"

#include "base/Numeric.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"

namespace vt {

TFastLetter& TFastLetters::Add() {
  Items_.push_back(std::make_unique<TFastLetter>());
  return *Items_.back();
}

void TFastLetters::Process() {
  for (auto& item : Items_) {
    TFastLetter& l = *item;
    // Each axis tests its own band on the position before the move.
    const bool inColumns = l.SlowLeft() < l.X() && l.X() < l.SlowRight();
    const bool inRows = l.SlowTop() < l.Y() && l.Y() < l.SlowBottom();
    l.SetX(l.X() + (inColumns ? l.SlowSpeedX() : l.SpeedX()));
    l.SetY(l.Y() + (inRows ? l.SlowSpeedY() : l.SpeedY()));
  }
}

void TFastLetters::Render() const {
  if (Target_ == nullptr) return;
  for (auto it = Items_.rbegin(); it != Items_.rend(); ++it) {
    const TFastLetter& l = **it;
    TBitmapFont* font = l.FontIndex() != 0 ? AltFont_ : Font_;
    // A missing font is a caller error; skipping it beats a null access.
    if (font == nullptr) continue;
    font->TextOutGradient(l.Text(), *Target_, Round32(l.X()), Round32(l.Y()), l.Color1(),
                          l.Color2());
  }
}

}  // namespace vt
