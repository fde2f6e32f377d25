// The closing scroller's text, its motion (one text pixel per step) and
// its render: lines into the 320 x 200 text bitmap, halved twice into the
// frame.
#include "parts/DemoPartGreetz.h"

#include <algorithm>
#include <utility>

#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPartB.h"
#include "parts/Members.h"
#include "parts/PartFonts.h"

namespace vt {

std::vector<std::string> TDemoPartGreetz::TextLines() {
  const std::string event = kEventName;
  return {
      " <Vorthalune>",
      "Entry for " + event,
      " - October 2004 -",
      "",
      "",
      "< greetings >",
      "",
      std::string(kNardunTexts.Handle) + " Greets:",
      "",
      "  Hexmoth",
      "  Quorrelink",
      "  Ulmbrace",
      "  Dovrasque",
      "  Tinderquay",
      "  Vornskald",
      "  Ketzelmoor",
      "  Glimmerfax",
      "  Pell/Hexmoth",
      "  Zarvell",
      "  Mottlebeam",
      "  Pirrowen",
      "  Skaldrune",
      "",
      "",
      std::string(kTavikTexts.Handle) + " Greets:",
      "",
      "  Yrsaveil",
      "  Cobblenox",
      "  Fennrask",
      "  Ildemarsh",
      "  Ottervane",
      "  Quillmask",
      "  Raspwold",
      "  Umbrisk",
      "  Lumenkrat",
      "  Vexamund",
      "",
      " and everybody at",
      "  www.vexhub.test",
      "",
      "",
      "",
      "",
      "Special Thanks to",
      "",
      " " + event + " Staff for",
      "  their patience and",
      "  the invitation.",
      "  ",
      "",
      "",
      "We hope you enjoyed",
      "watching our demo",
      "we enjoyed making",
      "it!",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "        END OF",
      "    TRANSMITION",
  };
}

TColor TDemoPartGreetz::TextColor(std::int32_t t) {
  if (t < kFadeStart) return 0xFFFFFFFFu;
  return 0xFFFFFFFFu - static_cast<TColor>((t - kFadeStart) % 255) * (1u << 24);
}

TDemoPartGreetz::TDemoPartGreetz() {
  HalfBitmap_.SetPixelFormat(pf32bit);
  HalfBitmap_.SetSize(160, 100);
  TextBitmap_.SetPixelFormat(pf32bit);
  TextBitmap_.SetSize(320, 200);
  LoadFont(Font_, FontImage_, kFontOrbit);
  SetMapperIndex(kShades64Mapper);
  LineCount_ = 0;
  for (const std::string& line : TextLines()) AddLine(line);
  ResetPositions();
  DrawColumn();
}

void TDemoPartGreetz::DrawColumn() {
  const std::int32_t rows = kFirstLineTop + kLineSpacing * LineCount_ + Font_.CellHeight();
  Column_.SetSize(TextBitmap_.Width(), rows);
  Column_.Fill(0);
  for (std::int32_t i = 0; i < LineCount_; ++i)
    Font_.TextOut(Lines_[static_cast<std::size_t>(i)], Column_, 0, kFirstLineTop + kLineSpacing * i, TextColor(0));
  ColumnText_.assign(Lines_.begin(), Lines_.begin() + LineCount_);
}

bool TDemoPartGreetz::LinesAtColumnPlaces(std::int32_t shift) const {
  for (std::int32_t i = 0; i < LineCount_; ++i) {
    if (LinePos_[static_cast<std::size_t>(i)] != TPoint{0, kFirstLineTop + kLineSpacing * i - shift}) return false;
  }
  return true;
}

bool TDemoPartGreetz::ColumnHoldsText() const {
  return static_cast<std::int32_t>(ColumnText_.size()) == LineCount_ &&
         std::equal(ColumnText_.begin(), ColumnText_.end(), Lines_.begin());
}

bool TDemoPartGreetz::AddLine(std::string_view text) {
  if (LineCount_ >= kMaxLines) return false;
  Lines_[static_cast<std::size_t>(LineCount_)] = text;
  ++LineCount_;
  return true;
}

void TDemoPartGreetz::ResetPositions() {
  for (std::int32_t i = 0; i < kMaxLines; ++i) {
    LinePos_[static_cast<std::size_t>(i)] = {0, kFirstLineTop + kLineSpacing * i};
  }
}

void TDemoPartGreetz::Restart() {
  TDemoPart::Restart();
  HalfBitmap_.FillRect(Rect(0, 0, HalfBitmap_.Width(), HalfBitmap_.Height()), clBlack);
  TextBitmap_.FillRect(Rect(0, 0, TextBitmap_.Width(), TextBitmap_.Height()), clBlack);
  ResetPositions();
}

void TDemoPartGreetz::Process() {
  if (Counter() >= Duration()) return;
  for (TPoint& p : LinePos_) --p.Y;
  TDemoPart::Process();
}

void TDemoPartGreetz::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  state.Field(LinePos_);
}

void TDemoPartGreetz::Render() {
  TDemoPart::Render();
  const TColor color = TextColor(Counter());
  const std::int32_t shift = kFirstLineTop - LinePos_[0].Y;
  if (color == TextColor(0) && shift >= 0 && LinesAtColumnPlaces(shift)) {
    // Each glyph pixel sees the same draws in the same order in the column
    // as in the text bitmap (the clipping only removes pixels): the window
    // at the lines' place is the picture, to the bit.
    if (!ColumnHoldsText()) DrawColumn();
    for (std::int32_t y = 0; y < TextBitmap_.Height(); ++y) {
      const std::span<std::uint32_t> row = TextBitmap_.Row32(y);
      if (y + shift < Column_.Height()) {
        const std::span<const std::uint32_t> from = std::as_const(Column_).Row32(y + shift);
        std::copy(from.begin(), from.end(), row.begin());
      } else {
        std::fill(row.begin(), row.end(), 0u);
      }
    }
    TextBitmap_.ShrinkHalf(HalfBitmap_);
    HalfBitmap_.ShrinkHalf(Image());
    return;
  }
  TextBitmap_.Fill(0);
  // Only the stored lines whose glyph rows reach the bitmap can draw
  // anything; the free slots are empty and the rest lie above or below it.
  for (std::int32_t i = 0; i < LineCount_; ++i) {
    const TPoint p = LinePos_[static_cast<std::size_t>(i)];
    if (p.Y >= TextBitmap_.Height() || p.Y + Font_.CellHeight() <= 0) continue;
    Font_.TextOut(Lines_[static_cast<std::size_t>(i)], TextBitmap_, p.X, p.Y, color);
  }
  TextBitmap_.ShrinkHalf(HalfBitmap_);
  HalfBitmap_.ShrinkHalf(Image());
}

}  // namespace vt
