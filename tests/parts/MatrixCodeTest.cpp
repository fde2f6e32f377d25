// Drops and falling glyphs: setter clamps, the wrap, trail colours and
// clipping, glyph stop and removal, and the conditions for drawing.
#include "parts/MatrixCode.h"

#include <gtest/gtest.h>

#include "base/Random.h"
#include "graphics/BitmapEx.h"
#include "graphics/SolidGlyphFont.h"

namespace vt {
namespace {

// Zero and negative values differ for the sizes: a width or height of 0 is kept, while a negative
// one becomes 1. The trail length is at least 1 and the speed at least 0.
TEST(MatrixCode, SettersClampAsDocumented) {
  TMatrixCode c;
  c.SetWidth(-3);
  EXPECT_EQ(c.Width(), 1);
  c.SetWidth(0);
  EXPECT_EQ(c.Width(), 0);
  c.SetHeight(-1);
  EXPECT_EQ(c.Height(), 1);
  c.SetHeight(0);
  EXPECT_EQ(c.Height(), 0);
  c.SetTrailLength(0);
  EXPECT_EQ(c.TrailLength(), 1);
  c.SetTrailLength(-4);
  EXPECT_EQ(c.TrailLength(), 1);
  c.SetTrailLength(7);
  EXPECT_EQ(c.TrailLength(), 7);
  c.SetSpeed(-0.5);
  EXPECT_EQ(c.Speed(), 0.0);
  c.SetSpeed(1.5);
  EXPECT_EQ(c.Speed(), 1.5);

  // The bounds come first because the position setters below are checked against them.
  c.SetWidth(80);
  c.SetHeight(55);
  // Column and Row write the position straight, without its clamp.
  c.SetColumn(-2);
  EXPECT_EQ(c.Column(), 0);
  EXPECT_EQ(c.PosX(), 0.0);
  // Only the lower side is limited here: 85 stays although the width is 80, so a drop can stand
  // beyond its right edge.
  c.SetColumn(85);
  EXPECT_EQ(c.PosX(), 85.0);
  c.SetRow(-1);
  EXPECT_EQ(c.Row(), 0);
  EXPECT_EQ(c.PosY(), 0.0);

  struct Case {
    double in, out;
  };
  // SetPosX keeps values strictly between 0 and the width, fractions included. Both ends and
  // anything below go to column 1, without a random draw.
  for (const Case& k : {Case{80, 1}, Case{0, 1}, Case{-3, 1}, Case{79.5, 79.5}, Case{0.25, 0.25}}) {
    c.SetPosX(k.in);
    EXPECT_EQ(c.PosX(), k.out) << "PosX := " << k.in;
  }
  // PosY at or below 0 goes to row 1 without touching the column or the generator.
  RandSeed() = 42;
  c.SetPosX(30);
  c.SetPosY(0);
  EXPECT_EQ(c.PosY(), 1.0);
  EXPECT_EQ(c.PosX(), 30.0);
  EXPECT_EQ(RandSeed(), 42u);
  c.SetPosY(54.9);
  EXPECT_EQ(c.PosY(), 54.9);
}

// First seed from which Random(80) draws a value that `wanted` accepts.
template <typename Pred>
std::uint32_t FindSeed(Pred wanted) {
  // The search has no upper limit, so the predicate must accept some value from 0 to 79. The
  // generator is left one draw past the seed found, and callers have to set the seed again.
  for (std::uint32_t s = 1;; ++s) {
    RandSeed() = s;
    if (wanted(RandomInt(80))) return s;
  }
}

TEST(MatrixCode, WrapAtHeightRestartsOnRowOneInANewColumn) {
  for (const bool zeroDraw : {false, true}) {
    // The ordinary seed avoids 30, the starting column, so that a change shows, and avoids 0 and
    // 1, so that the result cannot be confused with the clamp to column 1.
    const std::uint32_t seed = zeroDraw ? FindSeed([](std::int32_t v) { return v == 0; })
                                         : FindSeed([](std::int32_t v) { return v > 1 && v != 30; });
    RandSeed() = seed;
    // This draw repeats the one the wrap will make. A drawn 0 passes through the clamp and ends as
    // column 1.
    const std::int32_t expectedColumn = zeroDraw ? 1 : RandomInt(80);

    TMatrixCode c;
    c.SetWidth(80);
    c.SetHeight(55);
    c.SetColumn(30);
    c.SetRow(0);
    c.SetSpeed(1.5);
    // Reseeding right before the steps makes the wrap's draw the first one from this seed.
    RandSeed() = seed;
    // 36 steps of 1.5 from row 0 give exactly 54, still below the height of 55; the 37th gives
    // 55.5 and wraps.
    for (int i = 0; i < 36; ++i) c.Process();
    EXPECT_EQ(c.PosY(), 54.0);
    EXPECT_EQ(c.PosX(), 30.0);
    EXPECT_EQ(RandSeed(), seed) << "no draw before the wrap";
    c.Process();  // 55.5 >= 55
    EXPECT_EQ(c.PosY(), 1.0);
    EXPECT_EQ(c.PosX(), static_cast<double>(expectedColumn)) << "zero draw: " << zeroDraw;
  }
}

// The target is filled with a marker that is not black, so a black head pixel can be told from one
// that was never written. The drop's own area of 80 x 55 is larger than the 10 x 30 target, which
// lets drops lie outside it.
class DropRender : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kMarker = 0xDEADBEEF;
  TBitmapEx target{10, 30};
  void SetUp() override { target.Fill(kMarker); }

  void Draw(std::int32_t column, std::int32_t head, std::int32_t trail) {
    TMatrixCode c;
    c.SetWidth(80);
    c.SetHeight(55);
    c.SetColumn(column);
    c.SetRow(head);
    c.SetTrailLength(trail);
    c.Render(target);
  }
};

TEST_F(DropRender, TrailRunsFromBlackHeadThroughGreenToRed) {
  Draw(3, 10, 4);
  // v = Round(d * 255 / 4) = 0, 64, 128, 191, 255; the raw value is v * $FF00.
  EXPECT_EQ(target.GetPixel(3, 10), 0u);
  // 64 * 0xFF00 is 0x3FC000: red is v - 1, green is 256 - v, and the top byte stays 0.
  EXPECT_EQ(target.GetPixel(3, 9), 0x003FC000u);  // red 63, green 192
  EXPECT_EQ(target.GetPixel(3, 8), 0x007F8000u);  // 127.5 rounds to 128
  EXPECT_EQ(target.GetPixel(3, 7), 0x00BE4100u);
  EXPECT_EQ(target.GetPixel(3, 6), 0x00FE0100u);  // red 254, green 1
  // A trail of 4 paints five pixels, the head at row 10 and rows 9 to 6, so row 5 is untouched.
  EXPECT_EQ(target.GetPixel(3, 5), kMarker);
  EXPECT_EQ(target.GetPixel(3, 11), kMarker);
  EXPECT_EQ(target.GetPixel(2, 8), kMarker);
  EXPECT_EQ(target.GetPixel(4, 8), kMarker);
}

TEST_F(DropRender, ShortHeadSpreadsTheRampOverTheRowsAboveIt) {
  Draw(0, 0, 5);
  EXPECT_EQ(target.GetPixel(0, 0), 0u) << "a head at row 0 is one black pixel";
  EXPECT_EQ(target.GetPixel(0, 1), kMarker);

  // With the head at row 2 the ramp is divided by 2, not by the trail length 5: row 1 gets 127.5
  // rounded to 128, and row 0 already the full 255.
  Draw(5, 2, 5);
  EXPECT_EQ(target.GetPixel(5, 2), 0u);
  EXPECT_EQ(target.GetPixel(5, 1), 128u * 0xFF00u);
  EXPECT_EQ(target.GetPixel(5, 0), 255u * 0xFF00u);
  EXPECT_EQ(target.GetPixel(5, 3), kMarker);
}

TEST_F(DropRender, DropsOutsideTheTargetAreCut) {
  Draw(85, 10, 4);   // column past the right edge: nothing, and no fault
  Draw(0, 40, 15);   // head below the bottom row: rows 29 .. 25 only
  // Column 9 is the last one of the target; it would be painted if column 85 were pulled back to
  // the edge instead of dropped.
  for (int y = 0; y < 30; ++y) EXPECT_EQ(target.GetPixel(9, y), kMarker);
  // The ramp counts from the real head at row 40, not from the cut edge, so the first visible row
  // is already 11 steps along.
  EXPECT_EQ(target.GetPixel(0, 29), 187u * 0xFF00u);  // d = 11: 11 * 255 / 15
  EXPECT_EQ(target.GetPixel(0, 25), 255u * 0xFF00u);
  EXPECT_EQ(target.GetPixel(0, 24), kMarker);
}

TEST(MatrixLetters, AddGivesTheCreationValues) {
  TMatrixLetters letters;
  const TMatrixLetter& g = letters.Add();
  EXPECT_EQ(g.Letter(), ' ');
  // The largest 32-bit integer as stop row lets a new glyph fall until a caller sets a real one.
  EXPECT_EQ(g.StopY(), 2147483647);
  EXPECT_EQ(g.Color1(), 0xFF7F7F7Fu);
  EXPECT_EQ(g.Color2(), 0u);
  EXPECT_EQ(g.FontIndex(), 0);
  EXPECT_EQ(g.Speed(), 1.0);
  EXPECT_EQ(g.Y(), -60.0);
  EXPECT_EQ(g.X(), 0.0);
  EXPECT_EQ(letters.Count(), 1);
}

TEST(MatrixLetters, GlyphStopsAtOrPastItsStopRow) {
  TMatrixLetters letters;
  TMatrixLetter& g = letters.Add();
  g.SetStopY(2);
  g.SetSpeed(1.5);
  for (int i = 0; i < 300; ++i) letters.Process();
  ASSERT_EQ(letters.Count(), 1) << "a resting glyph is never removed";
  // From -60 in steps of 1.5 the glyph passes 0 and 1.5 and reaches 3, the first row at or past 2.
  // It rests there and is not moved back to the stop row.
  EXPECT_EQ(letters.Items(0).Y(), 3.0);
  EXPECT_EQ(letters.Items(0).Speed(), 0.0);
}

TEST(MatrixLetters, GlyphIsRemovedWhenItsRowIsExactly90) {
  for (const double speed : {1.0, 1.5, 2.0, 3.0}) {
    TMatrixLetters letters;
    letters.Add().SetSpeed(speed);
    // The way from -60 to 90 is 150 rows, which each of these speeds divides evenly: 150, 100, 75
    // and 50 steps.
    const int steps = static_cast<int>(150 / speed);
    for (int i = 0; i < steps; ++i) letters.Process();
    // Landing on 90 does not remove the glyph yet; the next Process call does.
    ASSERT_EQ(letters.Count(), 1) << speed;
    EXPECT_EQ(letters.Items(0).Y(), 90.0) << speed;
    letters.Process();
    EXPECT_EQ(letters.Count(), 0) << speed;
  }
  // Past 90 without landing on it, or standing still: kept.
  TMatrixLetters letters;
  // 150 / 0.7 is not whole: the glyph goes from about 89.8 to 90.5 and never meets the exact
  // comparison.
  letters.Add().SetSpeed(0.7);
  TMatrixLetter& still = letters.Add();
  still.SetSpeed(0);
  still.SetY(50);
  for (int i = 0; i < 1000; ++i) letters.Process();
  EXPECT_EQ(letters.Count(), 2);
}

TEST(MatrixLetters, RemovalInTheMiddleKeepsTheOthersMoving) {
  TMatrixLetters letters;
  for (const double y : {10.0, 90.0, 20.0}) {
    TMatrixLetter& g = letters.Add();
    g.SetY(y);
    g.SetLetter(static_cast<char>('a' + static_cast<int>(y) % 7));
  }
  // The glyph at 90 goes in this call. Its successor must still move from 20 to 21, which fails if
  // the loop skips an item after a removal.
  letters.Process();
  ASSERT_EQ(letters.Count(), 2);
  EXPECT_EQ(letters.Items(0).Y(), 11.0);
  EXPECT_EQ(letters.Items(1).Y(), 21.0);
}

class GlyphRender : public ::testing::Test {
 protected:
  test::SolidGlyphFont small, big;
  TBitmapEx target{20, 20};
  TMatrixLetters letters;
  void SetUp() override { target.Fill(0); }
  // Any nonzero raw value counts as painted, which relies on SetUp filling the target with 0.
  int PaintedPixels() const {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) n += target.GetPixel(x, y) != 0 ? 1 : 0;
    return n;
  }
  TMatrixLetter& AddAt(char letter, double x, double y, std::uint32_t color) {
    TMatrixLetter& g = letters.Add();
    g.SetLetter(letter);
    g.SetX(x);
    g.SetY(y);
    g.SetColor1(color);
    g.SetColor2(color);
    return g;
  }
};

TEST_F(GlyphRender, NothingIsDrawnUnlessBothFontsAndTheTargetAreSet) {
  AddAt('A', 2, 2, 0xFFFFFFFF);
  letters.SetFont(&small.Font);
  letters.SetAltFont(&big.Font);
  letters.Render();  // no target
  letters.SetTarget(&target);
  // The glyph has the default font index 0, yet a missing alternative font still stops all
  // drawing.
  letters.SetAltFont(nullptr);
  letters.Render();  // no alternative font
  letters.SetAltFont(&big.Font);
  letters.SetFont(nullptr);
  letters.Render();  // no font
  EXPECT_EQ(PaintedPixels(), 0);
  letters.SetFont(&small.Font);
  letters.Render();
  EXPECT_EQ(PaintedPixels(), 16) << "one 4 x 4 glyph";
}

TEST_F(GlyphRender, EarliestGlyphEndsOnTopAndCodesBelow32AreSkipped) {
  letters.SetFont(&small.Font);
  letters.SetAltFont(&big.Font);
  letters.SetTarget(&target);
  // (2.4, 2.6) rounds to (2, 3), the cell of the blue glyph. Red on top shows that the list is
  // drawn from its last item to its first.
  AddAt('A', 2.4, 2.6, 0xFF0000FF);  // red, graphics-library order
  AddAt('A', 2, 3, 0xFFFF0000);      // blue, same cell
  AddAt(static_cast<char>(5), 10, 10, 0xFFFFFFFF);
  letters.Render();
  const std::uint32_t p = target.GetPixel(3, 4);
  EXPECT_GT(test::RedOf(p), 240);
  EXPECT_LT(test::BlueOf(p), 5);
  EXPECT_EQ(target.GetPixel(2, 3) != 0, true) << "drawn at the rounded position";
  EXPECT_EQ(target.GetPixel(1, 3), 0u);
  // 16 also proves that the two glyphs cover each other fully; cutting 2.6 down to 2 would add a
  // row of four pixels.
  EXPECT_EQ(PaintedPixels(), 16) << "the code-5 glyph draws nothing";
}

}  // namespace
}  // namespace vt
