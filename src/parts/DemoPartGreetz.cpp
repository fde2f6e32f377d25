// The closing scroller's text, its motion (one text pixel per step) and
// its render: lines into the 320 x 200 text bitmap, halved twice into the
// frame.
#include "parts/DemoPartGreetz.h"

#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPartB.h"
#include "parts/Members.h"
#include "parts/PartFonts.h"

namespace vt {

// The order here is the order of scrolling, and each entry takes one line slot, so empty strings
// make the vertical gaps. The event's name and the two handles come from shared constants.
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
  // Takes one off the alpha byte per step and leaves the colour bytes at 255. Ten steps after
  // kFadeStart the result is 0xF5FFFFFF; after 254 steps alpha is 1, and at 255 it jumps back to
  // opaque white.
  return 0xFFFFFFFFu - static_cast<TColor>((t - kFadeStart) % 255) * (1u << 24);
}

TDemoPartGreetz::TDemoPartGreetz() {
  HalfBitmap_.SetPixelFormat(pf32bit);
  // Each bitmap is half the size of the one before it in Render's chain: 320 x 200, then 160 x
  // 100, then the frame.
  HalfBitmap_.SetSize(160, 100);
  TextBitmap_.SetPixelFormat(pf32bit);
  TextBitmap_.SetSize(320, 200);
  LoadFont(Font_, FontImage_, kFontOrbit);
  SetMapperIndex(kShades64Mapper);
  LineCount_ = 0;
  // The result is not checked: lines beyond kMaxLines are left out.
  for (const std::string& line : TextLines()) AddLine(line);
  ResetPositions();
}

bool TDemoPartGreetz::AddLine(std::string_view text) {
  if (LineCount_ >= kMaxLines) return false;
  Lines_[static_cast<std::size_t>(LineCount_)] = text;
  ++LineCount_;
  return true;
}

void TDemoPartGreetz::ResetPositions() {
  // Places the free slots too, since Process moves all of them. A line's index alone fixes its
  // starting height.
  for (std::int32_t i = 0; i < kMaxLines; ++i) {
    LinePos_[static_cast<std::size_t>(i)] = {0, kFirstLineTop + kLineSpacing * i};
  }
}

void TDemoPartGreetz::Restart() {
  TDemoPart::Restart();
  HalfBitmap_.FillRect(Rect(0, 0, HalfBitmap_.Width(), HalfBitmap_.Height()), clBlack);
  TextBitmap_.FillRect(Rect(0, 0, TextBitmap_.Width(), TextBitmap_.Height()), clBlack);
  // The texts stay as the constructor stored them; only their positions go back to the start.
  ResetPositions();
}

void TDemoPartGreetz::Process() {
  if (Counter() >= Duration()) return;
  // One text pixel is a quarter of a frame pixel after the two halvings, so the text needs four
  // steps to climb one frame row.
  for (TPoint& p : LinePos_) --p.Y;
  TDemoPart::Process();
}

void TDemoPartGreetz::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  // The texts and the font are set up once, and Render clears and redraws the text bitmap, so of
  // the scroller's own data only the positions are visited.
  state.Field(LinePos_);
}

void TDemoPartGreetz::Render() {
  TDemoPart::Render();
  TextBitmap_.Fill(0);
  const TColor color = TextColor(Counter());
  // Only the stored lines whose glyph rows reach the bitmap can draw
  // anything; the free slots are empty and the rest lie above or below it.
  for (std::int32_t i = 0; i < LineCount_; ++i) {
    const TPoint p = LinePos_[static_cast<std::size_t>(i)];
    // A line at Y = 200 starts just below the bitmap, and one at Y = -CellHeight has its last row
    // at -1; both are skipped.
    if (p.Y >= TextBitmap_.Height() || p.Y + Font_.CellHeight() <= 0) continue;
    Font_.TextOut(Lines_[static_cast<std::size_t>(i)], TextBitmap_, p.X, p.Y, color);
  }
  // Must come before the second halving, which reads HalfBitmap.
  TextBitmap_.ShrinkHalf(HalfBitmap_);
  HalfBitmap_.ShrinkHalf(Image());
}

}  // namespace vt
