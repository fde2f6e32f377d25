// The closing scene: the title, the greetings, the thanks and a closing
// message scroll slowly upwards, drawn at four times the frame's size and
// reduced in two halvings to smooth, anti-aliased lettering; from step
// 2700 the text fades out. Until then the text bitmap is a window onto
// the whole text column, drawn once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/Rect.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPartGreetz final : public TDemoPart {
 public:
  // Room for the text: one line per slot.
  static constexpr std::int32_t kMaxLines = 256;
  // Line i starts with its top at 300 + 40 i in the 320 x 200 text bitmap.
  static constexpr std::int32_t kFirstLineTop = 300;
  static constexpr std::int32_t kLineSpacing = 40;
  static constexpr std::int32_t kFadeStart = 2700;

  // Loads "gfx\FontOrbit.tga" (relative to the working directory; a
  // missing or damaged file raises the loader's error) and adds the 66
  // lines of TextLines().
  TDemoPartGreetz();

  std::int32_t Duration() override { return 3000; }
  void Restart() override;
  void Process() override;
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  // The base's state and the line positions. Not visited: the lines (added
  // at construction), the font and its picture (loaded once) and the text
  // and half bitmaps, which every Render fills and reduces whole.
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartGreetz"; }

  // Stores text in the next free slot. Returns false and stores nothing
  // when all kMaxLines slots are taken.
  bool AddLine(std::string_view text);

  // The scroller's text, line by line ("" for an empty line).
  static std::vector<std::string> TextLines();
  // Text colour at step t (graphics-library order, alpha on top): opaque
  // white before kFadeStart, then the alpha falls by one per step.
  static TColor TextColor(std::int32_t t);

  // Read access for tools and tests.
  std::int32_t LineCount() const { return LineCount_; }
  const std::string& Lines(std::int32_t i) const { return Lines_[static_cast<std::size_t>(i)]; }
  TPoint LinePos(std::int32_t i) const { return LinePos_[static_cast<std::size_t>(i)]; }
  const TBitmapEx& TextBitmap() const { return TextBitmap_; }
  const TBitmapEx& HalfBitmap() const { return HalfBitmap_; }

 private:
  void ResetPositions();
  // The whole column: every line drawn opaque white at its place before the
  // first step (line i at row 300 + 40 i), on black.
  void DrawColumn();
  // True when every line stands at its column place moved up by `shift` rows.
  bool LinesAtColumnPlaces(std::int32_t shift) const;
  // True when the column holds the lines there are, text for text.
  bool ColumnHoldsText() const;

  TBitmapEx HalfBitmap_;
  TBitmapEx TextBitmap_;
  TBitmapEx FontImage_;
  TBitmapFont Font_;
  std::array<std::string, kMaxLines> Lines_;
  std::array<TPoint, kMaxLines> LinePos_;
  std::int32_t LineCount_ = 0;
  // A cache of what Lines_ draws: checked against the lines at every render
  // and drawn again when they differ, so it holds no state of its own.
  TBitmapEx Column_;
  std::vector<std::string> ColumnText_;
};

}  // namespace vt
