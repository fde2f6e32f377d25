// The greetings scroller: its 66 lines in the given layout, the motion of
// the line positions and the restart, the fade from step 2700, the black
// start, and the refusal of a line past the last slot.
#include "parts/DemoPartGreetz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPartB.h"
#include "parts/GfxFixture.h"
#include "parts/Members.h"
#include "parts/PartFonts.h"

namespace vt {
namespace {

class GreetzPart : public test::PartFixture<TDemoPartGreetz> {
 protected:
  // Line n as the layout counts it (from 1).
  const std::string& Line(int n) const { return part->Lines(n - 1); }
};

std::int32_t TextWidth(const std::string& text) {
  std::int32_t w = 0;
  for (unsigned char c : text) {
    if (c >= 32 && c < 32 + kFontGlyphCount) w += kFontOrbitMetrics[c - 32].Width;
  }
  return w;
}

TEST_F(GreetzPart, SixtySixLinesInTheGivenLayout) {
  EXPECT_EQ(part->Duration(), 3000);
  EXPECT_EQ(part->MapperIndex(), kShades64Mapper);
  ASSERT_EQ(part->LineCount(), 66);
  const std::pair<int, const char*> fixed[] = {
      {1, " <Vorthalune>"},        {4, ""},   {5, ""},
      {6, "< greetings >"},        {7, ""},   {9, ""},
      {23, ""},                    {24, ""},  {26, ""},
      {37, ""},                    {38, " and everybody at"},
      {44, "Special Thanks to"},   {45, ""},  {47, "  their patience and"},
      {48, "  the invitation."},   {49, "  "}, {50, ""},
      {52, "We hope you enjoyed"}, {53, "watching our demo"},
      {54, "we enjoyed making"},   {55, "it!"}, {65, "        END OF"},
      {66, "    TRANSMITION"}};
  for (const auto& [n, text] : fixed) EXPECT_EQ(Line(n), text) << "line " << n;
  for (int n = 40; n <= 43; ++n) EXPECT_EQ(Line(n), "") << n;
  for (int n = 56; n <= 64; ++n) EXPECT_EQ(Line(n), "") << n;
  for (int i = 66; i < TDemoPartGreetz::kMaxLines; ++i) EXPECT_EQ(part->Lines(i), "") << i;

  // The lines left to us: the event, the date, two members' headings, the
  // greeted names indented by two blanks, the address.
  const std::string event = kEventName;
  EXPECT_EQ(Line(2), "Entry for " + event);
  EXPECT_EQ(Line(46), " " + event + " Staff for");
  EXPECT_EQ(Line(3).substr(0, 3), " - ");
  EXPECT_EQ(Line(3).substr(Line(3).size() - 2), " -");
  EXPECT_EQ(Line(8), std::string(kNardunTexts.Handle) + " Greets:");
  EXPECT_EQ(Line(25), std::string(kTavikTexts.Handle) + " Greets:");
  std::vector<int> mine = {2, 3, 8, 25, 39, 46};
  for (int n = 10; n <= 22; ++n) mine.push_back(n);
  for (int n = 27; n <= 36; ++n) mine.push_back(n);
  for (int n : mine) {
    EXPECT_LE(TextWidth(Line(n)), 320) << "fits the text bitmap: line " << n;
    if ((n >= 10 && n <= 22) || (n >= 27 && n <= 36) || n == 39) {
      EXPECT_EQ(Line(n).substr(0, 2), "  ") << n;
      EXPECT_NE(Line(n)[2], ' ') << n;
    }
  }
}

TEST_F(GreetzPart, LinesRiseOnePixelPerStepAndRestartPutsThemBack) {
  for (std::int32_t i : {0, 65, 66, 255}) {
    EXPECT_EQ(part->LinePos(i), Point(0, 300 + 40 * i)) << i;
  }
  RunTo(123);
  for (std::int32_t i : {0, 65, 66, 255}) {
    EXPECT_EQ(part->LinePos(i), Point(0, 300 + 40 * i - 123)) << "empty slots move too: " << i;
  }
  part->Restart();
  EXPECT_EQ(part->Counter(), 0);
  for (std::int32_t i : {0, 65, 255}) EXPECT_EQ(part->LinePos(i), Point(0, 300 + 40 * i));
  EXPECT_EQ(part->LineCount(), 66);
  EXPECT_EQ(part->Lines(0), " <Vorthalune>") << "the text stays";
  RunTo(3000);
  part->Process();
  EXPECT_EQ(part->Counter(), 3000);
  EXPECT_EQ(part->LinePos(0), Point(0, 300 - 3000)) << "no motion after the duration";
}

TEST_F(GreetzPart, FadeBeginsAfterStep2700) {
  EXPECT_EQ(TDemoPartGreetz::TextColor(0), 0xFFFFFFFFu);
  EXPECT_EQ(TDemoPartGreetz::TextColor(2699), 0xFFFFFFFFu);
  EXPECT_EQ(TDemoPartGreetz::TextColor(2700), 0xFFFFFFFFu);
  EXPECT_EQ(TDemoPartGreetz::TextColor(2701), 0xFEFFFFFFu);
  EXPECT_EQ(TDemoPartGreetz::TextColor(2940), 0x0FFFFFFFu);
  // On the text bitmap: "END OF" is 160 text pixels from the top at 2700;
  // (5, 170) lies inside its first glyph cell only (the fonts here are
  // solid blocks) for the three steps.
  auto ink = [&] { return part->TextBitmap().GetPixel(5, 170) & 0xFF; };
  RunTo(2699);
  part->Render();
  const std::uint32_t opaque = ink();
  EXPECT_GT(opaque, 250u);
  RunTo(2700);
  EXPECT_EQ(part->LinePos(64).Y, 160);
  part->Render();
  EXPECT_EQ(ink(), opaque) << "still opaque at 2700";
  RunTo(2701);
  part->Render();
  EXPECT_EQ(ink(), opaque - 1) << "alpha 254 at 2701";
  EXPECT_NE(part->Image().GetPixel(1, 42) & 0xFFFFFF, 0u) << "and the frame shows it";
  EXPECT_EQ(part->LinePos(65).Y, 199) << "the last line enters";
}

// The text bitmap and the frame as the lines drawn where they stand give
// them: black, each line in the part's colour, halved twice.
struct TPlainRender {
  TBitmapEx Text{320, 200}, Half, Frame;
  TBitmapEx FontImage;
  TBitmapFont Font;
  TPlainRender() { LoadFont(Font, FontImage, kFontOrbit); }
  void Draw(const TDemoPartGreetz& part) {
    Text.Fill(0);
    for (std::int32_t i = 0; i < part.LineCount(); ++i) {
      Font.TextOut(part.Lines(i), Text, part.LinePos(i).X, part.LinePos(i).Y,
                   TDemoPartGreetz::TextColor(part.Counter()));
    }
    Text.ShrinkHalf(Half);
    Half.ShrinkHalf(Frame);
  }
};

bool SamePixels(const TBitmapEx& a, const TBitmapEx& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (std::int32_t y = 0; y < a.Height(); ++y)
    if (!std::ranges::equal(a.Row32(y), b.Row32(y))) return false;
  return true;
}

TEST_F(GreetzPart, EveryRenderIsTheLinesDrawnWhereTheyStand) {
  // Steps of every row phase of the halvings, with lines entering, leaving
  // and overlapping, on both sides of the fade.
  TPlainRender plain;
  for (std::int32_t step : {0, 1, 2, 3, 101, 102, 150, 777, 1500, 2301, 2699, 2700, 2701, 2950, 2999}) {
    RunTo(step);
    part->Render();
    plain.Draw(*part);
    EXPECT_TRUE(SamePixels(part->TextBitmap(), plain.Text)) << "text bitmap at step " << step;
    EXPECT_TRUE(SamePixels(part->HalfBitmap(), plain.Half)) << "half bitmap at step " << step;
    EXPECT_TRUE(SamePixels(part->Image(), plain.Frame)) << "frame at step " << step;
  }
}

TEST_F(GreetzPart, BlackUntilTheFirstLineEntersAtTheBottom) {
  auto litRows = [&] {
    std::vector<int> rows;
    for (std::int32_t y = 0; y < 50; ++y) {
      bool lit = false;
      for (std::int32_t x = 0; x < 80; ++x) lit |= (part->Image().GetPixel(x, y) & 0xFFFFFF) != 0;
      if (lit) rows.push_back(y);
    }
    return rows;
  };
  RunTo(100);
  part->Render();
  EXPECT_TRUE(litRows().empty());
  RunTo(101);
  part->Render();
  EXPECT_EQ(litRows(), std::vector<int>{49}) << "one text row of line 1, a quarter of a pixel";
}

TEST_F(GreetzPart, AddLineRefusesALinePastTheLastSlot) {
  for (int i = 66; i < TDemoPartGreetz::kMaxLines; ++i) {
    ASSERT_TRUE(part->AddLine("line " + std::to_string(i))) << i;
  }
  EXPECT_EQ(part->LineCount(), 256);
  EXPECT_FALSE(part->AddLine("one too many"));
  EXPECT_EQ(part->LineCount(), 256);
  EXPECT_EQ(part->Lines(255), "line 255");
  part->Process();
  part->Render();  // all 256 slots drawn, the far ones clipped
  EXPECT_EQ(part->Counter(), 1);
}

}  // namespace
}  // namespace vt
