// Drops and falling glyphs of the opening scene.
#include "parts/MatrixCode.h"

#include <string_view>

#include "base/Numeric.h"
#include "base/Random.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"

namespace vt {

void TMatrixCode::SetWidth(std::int32_t value) { Width_ = value < 0 ? 1 : value; }

void TMatrixCode::SetHeight(std::int32_t value) { Height_ = value < 0 ? 1 : value; }

void TMatrixCode::SetColumn(std::int32_t value) {
  Column_ = value < 0 ? 0 : value;
  PosX_ = Column_;
}

void TMatrixCode::SetRow(std::int32_t value) {
  Row_ = value < 0 ? 0 : value;
  PosY_ = Row_;
}

void TMatrixCode::SetTrailLength(std::int32_t value) { TrailLength_ = value <= 0 ? 1 : value; }

void TMatrixCode::SetSpeed(double value) { Speed_ = value < 0 ? 0.0 : value; }

void TMatrixCode::SetPosX(double x) {
  PosX_ = x;
  if (x <= 0) PosX_ = 1.0;
  if (x >= Width_) PosX_ = 1.0;
}

void TMatrixCode::SetPosY(double y) {
  PosY_ = y;
  if (y <= 0) PosY_ = 1.0;
  if (y >= Height_) {
    PosY_ = 1.0;
    SetPosX(RandomInt(Width_));
  }
}

void TMatrixCode::Process() { SetPosY(PosY_ + Speed_); }

void TMatrixCode::Render(TBitmapEx& target) const {
  const std::int32_t head = Round32(PosY_);
  std::int32_t top = head - TrailLength_;
  if (top < 0) top = 0;
  std::int32_t len = head - top;
  if (len <= 0) len = 1;
  // The owner keeps drops inside its bitmap; a drop outside it (a column
  // past the edge, a head below the bottom) is cut rather than written
  // past the rows.
  const std::int32_t x = Round32(PosX_);
  if (x < 0 || x >= target.Width()) return;
  for (std::int32_t d = 0; d <= head - top; ++d) {
    const std::int32_t y = head - d;
    if (y < 0 || y >= target.Height()) continue;
    const auto v = static_cast<std::uint32_t>(Round32(d * 255.0 / len));
    // Raw pixel value: for v >= 1 red v - 1 and green 256 - v.
    target.SetPixel(x, y, v * 0xFF00u);
  }
}

TMatrixLetter& TMatrixLetters::Add() {
  Items_.push_back(std::make_unique<TMatrixLetter>());
  return *Items_.back();
}

void TMatrixLetters::Delete(std::int32_t index) {
  Items_.erase(Items_.begin() + index);
}

void TMatrixLetters::Process() {
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TMatrixLetter& glyph = Items(i);
    if (!(glyph.StopY() > glyph.Y())) glyph.SetSpeed(0);
    // Equality on purpose: the speeds in use all reach 90 exactly from -60,
    // and a glyph resting above it must stay.
    if (glyph.Y() == 90.0) {
      Delete(i);
    } else {
      glyph.SetY(glyph.Y() + glyph.Speed());
    }
  }
}

void TMatrixLetters::Render() const {
  if (AltFont_ == nullptr || Font_ == nullptr || Target_ == nullptr) return;
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    const TMatrixLetter& glyph = Items(i);
    TBitmapFont& font = glyph.FontIndex() != 0 ? *AltFont_ : *Font_;
    const char letter = glyph.Letter();
    font.TextOutGradient(std::string_view(&letter, 1), *Target_, Round32(glyph.X()),
                         Round32(glyph.Y()), glyph.Color1(), glyph.Color2());
  }
}

}  // namespace vt
