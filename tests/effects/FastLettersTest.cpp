// Animated letters: the two velocity bands, the worked example, drawing
// order, the drawing guards and the checkpoint of a collection.
#include "effects/FastLetters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/StateVisitor.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"
#include "graphics/SolidGlyphFont.h"

namespace vt {
namespace {

TEST(FastLetters, AddGivesTheCreationValues) {
  TFastLetters letters;
  const TFastLetter& l = letters.Add();
  EXPECT_EQ(l.Color1(), 0xFFFF00FFu);
  EXPECT_EQ(l.Color2(), 0xFF00FF00u);
  EXPECT_EQ(l.Text(), "A");
  EXPECT_EQ(l.X(), -30.0);
  EXPECT_EQ(l.Y(), 10.0);
  EXPECT_EQ(l.SlowLeft(), 35);
  EXPECT_EQ(l.SlowRight(), 45);
  EXPECT_EQ(l.SlowTop(), 20);
  EXPECT_EQ(l.SlowBottom(), 30);
  EXPECT_EQ(l.FontIndex(), 0);
}

TEST(FastLetters, EachAxisTakesTheVelocityOfItsOpenBand) {
  struct Case {
    double pos;
    std::int32_t low, high;
    double expected;  // step, with fast 8 and slow 0.5
  };
  const Case cases[] = {
      {-10, -10, 25, 8},  // on the lower bound: outside
      {25, -10, 25, 8},   // on the upper bound: outside
      {-9.5, -10, 25, 0.5},
      {24.9, -10, 25, 0.5},
      {900, 900, 900, 8},  // equal bounds: an empty band
      {30, 40, 20, 8},     // reversed bounds: empty as well
  };
  for (const Case& k : cases) {
    TFastLetters letters;
    TFastLetter& l = letters.Add();
    l.SetX(k.pos);
    l.SetSlowLeft(k.low);
    l.SetSlowRight(k.high);
    l.SetSpeedX(8);
    l.SetSlowSpeedX(0.5);
    // The vertical axis gets the same case through its own fields.
    l.SetY(k.pos);
    l.SetSlowTop(k.low);
    l.SetSlowBottom(k.high);
    l.SetSpeedY(8);
    l.SetSlowSpeedY(0.5);
    letters.Process();
    EXPECT_DOUBLE_EQ(l.X() - k.pos, k.expected) << k.pos << " in (" << k.low << ", " << k.high << ")";
    EXPECT_DOUBLE_EQ(l.Y() - k.pos, k.expected) << k.pos << " in (" << k.low << ", " << k.high << ")";
  }
}

TEST(FastLetters, WorkedExampleRushesDriftsAndRushesOn) {
  TFastLetters letters;
  TFastLetter& l = letters.Add();
  l.SetX(-90);
  l.SetSpeedX(8);
  l.SetSlowSpeedX(0.3);
  l.SetSlowLeft(-10);
  l.SetSlowRight(25);
  for (int i = 0; i < 10; ++i) letters.Process();
  EXPECT_EQ(l.X(), -10.0);
  letters.Process();
  EXPECT_EQ(l.X(), -2.0) << "still 8 on the band's edge";
  double prev = l.X();
  int slowSteps = 0;
  while (true) {
    letters.Process();
    const double step = l.X() - prev;
    if (step > 1) {
      EXPECT_NEAR(step, 8.0, 1e-9);
      EXPECT_GE(prev, 25.0 - 1e-9);
      break;
    }
    EXPECT_NEAR(step, 0.3, 1e-9);
    ASSERT_LT(++slowSteps, 100);
    prev = l.X();
  }
  EXPECT_GE(slowSteps, 89);
  EXPECT_EQ(l.Y(), 10.0) << "no vertical velocity: no vertical motion";

  TFastLetter& still = letters.Add();
  for (int i = 0; i < 50; ++i) letters.Process();
  EXPECT_EQ(still.X(), -30.0);
  EXPECT_EQ(still.Y(), 10.0);
  EXPECT_EQ(letters.Count(), 2) << "letters are never removed";
}

// Every property of a letter, for comparing a restored letter with its
// original field by field.
void ExpectSameLetter(const TFastLetter& a, const TFastLetter& b, int index) {
  SCOPED_TRACE(index);
  EXPECT_EQ(a.Color1(), b.Color1());
  EXPECT_EQ(a.Color2(), b.Color2());
  EXPECT_EQ(a.SlowBottom(), b.SlowBottom());
  EXPECT_EQ(a.FontIndex(), b.FontIndex());
  EXPECT_EQ(a.X(), b.X());
  EXPECT_EQ(a.Y(), b.Y());
  EXPECT_EQ(a.Text(), b.Text());
  EXPECT_EQ(a.SlowRight(), b.SlowRight());
  EXPECT_EQ(a.SlowTop(), b.SlowTop());
  EXPECT_EQ(a.SlowLeft(), b.SlowLeft());
  EXPECT_EQ(a.SlowSpeedY(), b.SlowSpeedY());
  EXPECT_EQ(a.SpeedX(), b.SpeedX());
  EXPECT_EQ(a.SpeedY(), b.SpeedY());
  EXPECT_EQ(a.SlowSpeedX(), b.SlowSpeedX());
}

TEST(FastLetters, CheckpointRestoresEveryLetterOverOtherLetters) {
  TFastLetters saved;
  // Every property off its creation value, different in each letter; the
  // texts longer and shorter than the target's.
  const char* texts[] = {"CODE - GFX", "", "M"};
  for (int i = 0; i < 3; ++i) {
    TFastLetter& l = saved.Add();
    l.SetColor1(0x11223344u + static_cast<std::uint32_t>(i));
    l.SetColor2(0x55667788u + static_cast<std::uint32_t>(i));
    l.SetSlowBottom(40 + i);
    l.SetFontIndex(1 - i % 2);
    l.SetX(-145.5 + i);
    l.SetY(-4.25 + i);
    l.SetText(texts[i]);
    l.SetSlowRight(70 + i);
    l.SetSlowTop(-10 - i);
    l.SetSlowLeft(-15 - i);
    l.SetSlowSpeedY(0.2 + i);
    l.SetSpeedX(8.0 + i);
    l.SetSpeedY(-6.0 + i);
    l.SetSlowSpeedX(0.5 + i);
  }
  std::vector<std::uint8_t> bytes;
  TStateWriter writer(bytes);
  saved.VisitState(writer);

  // Restored over more letters (which go) and over fewer (which come back).
  for (int targetCount : {5, 1}) {
    TFastLetters target;
    for (int i = 0; i < targetCount; ++i) target.Add().SetText("other text");
    TStateReader reader(bytes);
    target.VisitState(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    ASSERT_EQ(target.Count(), 3);
    for (int i = 0; i < 3; ++i) ExpectSameLetter(target.Items(i), saved.Items(i), i);
  }

  TFastLetters emptied;
  emptied.Add();
  std::vector<std::uint8_t> none;
  TStateWriter noneWriter(none);
  TFastLetters().VisitState(noneWriter);
  TStateReader noneReader(none);
  emptied.VisitState(noneReader);
  EXPECT_EQ(emptied.Count(), 0);
}

class LetterRender : public ::testing::Test {
 protected:
  test::SolidGlyphFont glyphs;
  TBitmapFont& font = glyphs.Font;
  TBitmapEx target{20, 10};
  TFastLetters letters;
  void SetUp() override {
    target.Fill(0);
    letters.SetTarget(&target);
  }
  TFastLetter& AddAt(double x, double y, std::uint32_t color) {
    TFastLetter& l = letters.Add();
    l.SetText("AB");
    l.SetX(x);
    l.SetY(y);
    l.SetColor1(color);
    l.SetColor2(color);
    return l;
  }
};

TEST_F(LetterRender, EarliestLetterLiesOnTop) {
  letters.SetFont(&font);
  AddAt(1.4, 2.5, 0xFF0000FF);  // red; rounds to (1, 2)
  AddAt(1, 2, 0xFFFF0000);      // blue
  letters.Render();
  const std::uint32_t p = target.GetPixel(2, 3);
  EXPECT_GT((p >> 16) & 0xFF, 240u);
  EXPECT_LT(p & 0xFF, 5u);
  // "B" follows "A" at 1 + 13 (font0's advance of "A"), cut at the edge.
  EXPECT_NE(target.GetPixel(14, 3), 0u);
  EXPECT_EQ(target.GetPixel(13, 3), 0u);
  EXPECT_EQ(target.GetPixel(0, 3), 0u);
}

TEST_F(LetterRender, MissingFontOrTargetDrawsNothing) {
  AddAt(1, 2, 0xFFFFFFFF).SetFontIndex(1);  // no AltFont set
  letters.SetFont(&font);
  letters.Render();
  letters.SetTarget(nullptr);
  letters.SetAltFont(&font);
  letters.Render();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(target.GetPixel(x, y), 0u);
}

}  // namespace
}  // namespace vt
