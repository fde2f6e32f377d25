// Animated letters: short texts that fly across a bitmap in a straight
// line and change speed inside a slow zone of their own, so they rush in,
// drift while readable and rush out. The collection moves them one step
// per process step and draws them with two bitmap fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/StateItems.h"
#include "base/StateVisitor.h"

namespace vt {

class TBitmapEx;
class TBitmapFont;

// One animated text. Velocities are pixels per process step; the slow zone
// is two open bands: the column band (SlowLeft, SlowRight) chooses the
// horizontal velocity, the row band (SlowTop, SlowBottom) the vertical one.
// Colours are the gradient draw's (graphics-library order, alpha on top).
class TFastLetter {
 public:
  std::uint32_t Color1() const { return Color1_; }
  void SetColor1(std::uint32_t value) { Color1_ = value; }
  std::uint32_t Color2() const { return Color2_; }
  void SetColor2(std::uint32_t value) { Color2_ = value; }
  std::int32_t SlowBottom() const { return SlowBottom_; }
  void SetSlowBottom(std::int32_t value) { SlowBottom_ = value; }
  std::int32_t FontIndex() const { return FontIndex_; }
  void SetFontIndex(std::int32_t value) { FontIndex_ = value; }
  double X() const { return X_; }
  void SetX(double value) { X_ = value; }
  double Y() const { return Y_; }
  void SetY(double value) { Y_ = value; }
  const std::string& Text() const { return Text_; }
  void SetText(std::string_view value) { Text_ = value; }
  std::int32_t SlowRight() const { return SlowRight_; }
  void SetSlowRight(std::int32_t value) { SlowRight_ = value; }
  std::int32_t SlowTop() const { return SlowTop_; }
  void SetSlowTop(std::int32_t value) { SlowTop_ = value; }
  std::int32_t SlowLeft() const { return SlowLeft_; }
  void SetSlowLeft(std::int32_t value) { SlowLeft_ = value; }
  double SlowSpeedY() const { return SlowSpeedY_; }
  void SetSlowSpeedY(double value) { SlowSpeedY_ = value; }
  double SpeedX() const { return SpeedX_; }
  void SetSpeedX(double value) { SpeedX_ = value; }
  double SpeedY() const { return SpeedY_; }
  void SetSpeedY(double value) { SpeedY_ = value; }
  double SlowSpeedX() const { return SlowSpeedX_; }
  void SetSlowSpeedX(double value) { SlowSpeedX_ = value; }

  // Every field, in declaration order; the text as its length and bytes.
  void VisitState(TStateVisitor& state) {
    state.Fields(Color1_, Color2_, SlowBottom_, FontIndex_, X_, Y_);
    std::vector<char> text(Text_.begin(), Text_.end());
    state.Vector(text);
    if (state.Loading()) Text_.assign(text.begin(), text.end());
    state.Fields(SlowRight_, SlowTop_, SlowLeft_, SlowSpeedY_, SpeedX_, SpeedY_, SlowSpeedX_);
  }

 private:
  std::uint32_t Color1_ = 0xFFFF00FF;
  std::uint32_t Color2_ = 0xFF00FF00;
  std::int32_t SlowBottom_ = 30;
  std::int32_t FontIndex_ = 0;
  double X_ = -30.0;
  double Y_ = 10.0;
  std::string Text_ = "A";
  std::int32_t SlowRight_ = 45;
  std::int32_t SlowTop_ = 20;
  std::int32_t SlowLeft_ = 35;
  double SlowSpeedY_ = 0.0;
  double SpeedX_ = 0.0;
  double SpeedY_ = 0.0;
  double SlowSpeedX_ = 0.0;
};

// The letters of one part. Owns its items; fonts and target are references
// (FontIndex 0 draws with Font, any other value with AltFont).
class TFastLetters {
 public:
  TFastLetters() = default;
  TFastLetters(const TFastLetters&) = delete;
  TFastLetters& operator=(const TFastLetters&) = delete;

  TBitmapFont* AltFont() const { return AltFont_; }
  TBitmapFont* Font() const { return Font_; }
  TBitmapEx* Target() const { return Target_; }
  void SetAltFont(TBitmapFont* font) { AltFont_ = font; }
  void SetFont(TBitmapFont* font) { Font_ = font; }
  void SetTarget(TBitmapEx* target) { Target_ = target; }

  // Appends a letter with the creation values and returns it.
  TFastLetter& Add();
  TFastLetter& Items(std::int32_t index) { return *Items_[static_cast<std::size_t>(index)]; }
  const TFastLetter& Items(std::int32_t index) const {
    return *Items_[static_cast<std::size_t>(index)];
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(Items_.size()); }
  void Clear() { Items_.clear(); }

  // Moves every letter one step, each axis by the velocity its band gives.
  // Letters are never removed here.
  void Process();
  // Draws every letter from the last to the first, so the earliest lies on
  // top. A letter whose font (or the target) is unset is skipped.
  void Render() const;

  // The letters; a load replaces them. Fonts and target are set once by
  // the owner and not visited.
  void VisitState(TStateVisitor& state) { VisitOwnedItems(state, Items_); }

 private:
  std::vector<std::unique_ptr<TFastLetter>> Items_;
  TBitmapFont* AltFont_ = nullptr;
  TBitmapFont* Font_ = nullptr;
  TBitmapEx* Target_ = nullptr;
};

}  // namespace vt
