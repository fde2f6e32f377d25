// The falling things of the opening scene: drops (TMatrixCode), short
// green-to-red trails falling down the columns of the rain bitmap, and
// falling glyphs (TMatrixLetter in a TMatrixLetters collection), single
// characters drawn with a bitmap font straight into the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/StateItems.h"
#include "base/StateVisitor.h"

namespace vt {

class TBitmapEx;
class TBitmapFont;

// One drop. Every field goes through a setter with its own clamp; the
// wrap at the bottom picks a new random column from the shared generator.
class TMatrixCode {
 public:
  std::int32_t Column() const { return Column_; }
  std::int32_t Row() const { return Row_; }
  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  std::int32_t TrailLength() const { return TrailLength_; }
  double Speed() const { return Speed_; }
  double PosX() const { return PosX_; }
  double PosY() const { return PosY_; }

  // Negative stores 1 (0 is kept).
  void SetWidth(std::int32_t value);
  void SetHeight(std::int32_t value);
  // Negative stores 0; PosX (PosY) takes the value unclamped.
  void SetColumn(std::int32_t value);
  void SetRow(std::int32_t value);
  // v <= 0 stores 1.
  void SetTrailLength(std::int32_t value);
  // Negative stores 0.
  void SetSpeed(double value);
  // x <= 0 or x >= Width store 1.0.
  void SetPosX(double x);
  // y <= 0 stores 1.0; y >= Height stores 1.0 and draws a new column
  // Random(Width) through SetPosX.
  void SetPosY(double y);

  // One step of fall (rows per step = Speed); wraps through SetPosY.
  void Process();
  // Writes the trail into target: the head pixel black, then a ramp from
  // green just above the head to red at the top. Pixels outside the target
  // are skipped.
  void Render(TBitmapEx& target) const;

  // Column, Row, PosX and PosY; Width, Height, TrailLength and Speed are
  // set once at construction and not visited.
  void VisitState(TStateVisitor& state) { state.Fields(Column_, Row_, PosX_, PosY_); }

 private:
  std::int32_t Column_ = 0;
  std::int32_t Row_ = 0;
  std::int32_t Width_ = 1;
  std::int32_t Height_ = 1;
  std::int32_t TrailLength_ = 1;
  double Speed_ = 1.0;
  double PosX_ = 0.0;
  double PosY_ = 0.0;
};

// One falling glyph; plain read-write properties. The colours are the two
// colours of the font's gradient draw (graphics-library order, alpha on top);
// FontIndex 0 selects the collection's Font, any other value its AltFont.
class TMatrixLetter {
 public:
  char Letter() const { return Letter_; }
  void SetLetter(char value) { Letter_ = value; }
  std::int32_t StopY() const { return StopY_; }
  void SetStopY(std::int32_t value) { StopY_ = value; }
  std::uint32_t Color1() const { return Color1_; }
  void SetColor1(std::uint32_t value) { Color1_ = value; }
  std::uint32_t Color2() const { return Color2_; }
  void SetColor2(std::uint32_t value) { Color2_ = value; }
  std::int32_t FontIndex() const { return FontIndex_; }
  void SetFontIndex(std::int32_t value) { FontIndex_ = value; }
  double Speed() const { return Speed_; }
  void SetSpeed(double value) { Speed_ = value; }
  double Y() const { return Y_; }
  void SetY(double value) { Y_ = value; }
  double X() const { return X_; }
  void SetX(double value) { X_ = value; }

  // Every field, in declaration order.
  void VisitState(TStateVisitor& state) {
    state.Fields(Letter_, StopY_, Color1_, Color2_, FontIndex_, Speed_, Y_, X_);
  }

 private:
  char Letter_ = ' ';
  std::int32_t StopY_ = 2147483647;
  std::uint32_t Color1_ = 0xFF7F7F7F;
  std::uint32_t Color2_ = 0;
  std::int32_t FontIndex_ = 0;
  double Speed_ = 1.0;
  double Y_ = -60.0;
  double X_ = 0.0;
};

// The collection of falling glyphs. It owns its items; the fonts and the
// target are references set by the owner.
class TMatrixLetters {
 public:
  TMatrixLetters() = default;
  TMatrixLetters(const TMatrixLetters&) = delete;
  TMatrixLetters& operator=(const TMatrixLetters&) = delete;

  TBitmapFont* AltFont() const { return AltFont_; }
  TBitmapFont* Font() const { return Font_; }
  TBitmapEx* Target() const { return Target_; }
  void SetAltFont(TBitmapFont* font) { AltFont_ = font; }
  void SetFont(TBitmapFont* font) { Font_ = font; }
  void SetTarget(TBitmapEx* target) { Target_ = target; }

  // Appends a glyph with the creation values and returns it.
  TMatrixLetter& Add();
  TMatrixLetter& Items(std::int32_t index) { return *Items_[static_cast<std::size_t>(index)]; }
  const TMatrixLetter& Items(std::int32_t index) const {
    return *Items_[static_cast<std::size_t>(index)];
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(Items_.size()); }
  void Delete(std::int32_t index);
  void Clear() { Items_.clear(); }

  // From the last glyph to the first: a glyph at or past its StopY stops;
  // one whose Y is exactly 90 is deleted, any other moves down by Speed.
  void Process();
  // Draws every glyph from the last to the first (the earliest ends on
  // top). Nothing unless both fonts and the target are set.
  void Render() const;

  // The glyphs; a load replaces them. Fonts and target are set once by the
  // owner and not visited.
  void VisitState(TStateVisitor& state) { VisitOwnedItems(state, Items_); }

 private:
  std::vector<std::unique_ptr<TMatrixLetter>> Items_;
  TBitmapFont* AltFont_ = nullptr;
  TBitmapFont* Font_ = nullptr;
  TBitmapEx* Target_ = nullptr;
};

}  // namespace vt
