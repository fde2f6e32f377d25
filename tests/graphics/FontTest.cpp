// The bitmap font: glyph cells chosen by character code, the pen moved by
// the metric table, skipped characters, and the five tables' data.
#include <gtest/gtest.h>

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// A glyph picture of 94 cells of 22 x 24 in one row. Cell g is transparent
// except for one opaque white marker pixel in column 0, row g mod 24, so
// the glyph drawn shows as a lit pixel at (pen x, y + g mod 24).
TBitmapEx GlyphSheet() {
  TBitmapEx sheet(94 * 22, 24);
  sheet.Fill(0);
  for (int g = 0; g < 94; ++g) sheet.SetPixel(g * 22, g % 24, kWhite);
  return sheet;
}

struct TFontFixture : ::testing::Test {
  void SetUp() override {
    Font.SetCellWidth(22);
    Font.SetCellHeight(24);
    Font.SetImage(&Sheet);
    Font.SetFirstChar(32);
    Font.SetMetrics(kFont0Metrics, 94);
    Font.SetSpacing(0);
    Dest.Fill(kBlack);
  }
  // Positions (x, y) of the lit pixels in Dest.
  std::vector<TPoint> Lit() const {
    std::vector<TPoint> lit;
    for (int y = 0; y < Dest.Height(); ++y)
      for (int x = 0; x < Dest.Width(); ++x)
        if (Dest.GetPixel(x, y) & 0xFFFFFF) lit.push_back(Point(x, y));
    return lit;
  }
  TBitmapEx Sheet = GlyphSheet();
  TBitmapFont Font;
  TBitmapEx Dest{100, 40};
};

TEST_F(TFontFixture, AbDrawsGlyph33AtTenAndGlyph34AtTwentyThree) {
  Font.TextOut("AB", Dest, 10, 5, 0xFFFFFFFFu);
  const std::vector<TPoint> want = {Point(10, 5 + 33 % 24), Point(23, 5 + 34 % 24)};
  EXPECT_EQ(Lit(), want);
}

TEST_F(TFontFixture, CharactersOutsideTheTableAreSkippedWithoutAdvancing) {
  Font.TextOut("A~B\x7F\xC1", Dest, 10, 5, 0xFFFFFFFFu);
  const std::vector<TPoint> want = {Point(10, 14), Point(23, 15)};
  EXPECT_EQ(Lit(), want);
  Font.SetSpacing(2);
  Dest.Fill(kBlack);
  Font.TextOut(" !", Dest, 0, 0, 0xFFFFFFFFu);  // space: glyph 0, advance 6 + 2
  EXPECT_EQ(Lit(), (std::vector<TPoint>{Point(0, 0), Point(8, 1)}));
}

TEST_F(TFontFixture, EmptyTextStillPreparesThePicture) {
  TBitmapEx picture(44, 48, pf24bit);
  Font.SetImage(&picture);
  Font.TextOut("", Dest, 0, 0, 0xFFFFFFFFu);
  EXPECT_EQ(picture.PatternWidth(), 22);
  EXPECT_EQ(picture.PatternHeight(), 24);
  EXPECT_EQ(picture.PixelFormat(), pf32bit);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(TFontFixture, NegativeCountAndMissingPictureDrawNothing) {
  Font.SetCharCount(-3);
  EXPECT_EQ(Font.CharCount(), 0);
  Font.TextOut("AB", Dest, 0, 0, 0xFFFFFFFFu);
  EXPECT_TRUE(Lit().empty());
  TBitmapFont none;
  none.SetMetrics(kFont0Metrics);
  none.TextOut("AB", Dest, 0, 0, 0xFFFFFFFFu);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(TFontFixture, GradientRestartsInEveryGlyphCell) {
  // Glyphs whose markers sit on their cell's top row ('8' is glyph 24,
  // '0' glyph 16 at row 16): the top row gets exactly color1.
  Font.TextOutGradient("8", Dest, 0, 0, 0xFF0000FFu, 0xFFFF0000u);
  EXPECT_EQ(Dest.GetPixel(0, 0), 0x00FD0000u);  // red 255 blended at w = 1
  Font.TextOutGradient("8", Dest, 30, -1, 0xFF0000FFu, 0xFFFF0000u);  // top row clipped
  EXPECT_TRUE(Lit().size() == 1);
}

TEST(FontMetricsTest, TablesHold94EntriesWithTheFontHeights) {
  const std::pair<const TFontAsset*, int> fonts[] = {
      {&kFont0, 22}, {&kFont0A, 29}, {&kFont1, 24}, {&kFont2A, 34}, {&kFontOrbit, 39}};
  for (const auto& [fontAsset, height] : fonts)
    for (const TGlyphMetric& m : *fontAsset->Metrics) EXPECT_EQ(m.Height, height) << fontAsset->FileName;
  // Spot checks of the first, last and lower-case rows.
  EXPECT_EQ(kFont0Metrics['A' - 32].Width, 13);
  EXPECT_EQ(kFont0Metrics['W' - 32].Width, 20);
  EXPECT_EQ(kFont0AMetrics[0].Width, 8);
  EXPECT_EQ(kFont1Metrics['}' - 32].Width, 9);
  EXPECT_EQ(kFont2AMetrics['m' - 32].Width, 29);
  EXPECT_EQ(kFontOrbitMetrics['@' - 32].Width, 34);
  EXPECT_EQ(kFontOrbitMetrics['^' - 32].Width, 34);
  for (const TFontMetrics* t : {&kFont0Metrics, &kFont0AMetrics, &kFont1Metrics})
    for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ((*t)[c - 32].Width, (*t)[c - 'a' + 'A' - 32].Width) << char(c);
  EXPECT_EQ(kFont0A.CellWidth, 28);
  EXPECT_EQ(kFontOrbit.CellHeight, 41);
}

}  // namespace
}  // namespace vt
