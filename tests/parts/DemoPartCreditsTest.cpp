// The credits scene: when its letters appear, the rush once a letter is
// past its mark, the halved frame rebuilt at every render, the restart.
#include "parts/DemoPartCredits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ascii/ShowMapperIndex.h"
#include "parts/GfxFixture.h"

namespace vt {
namespace {

class CreditsPart : public test::PartFixture<TDemoPartCredits> {
 protected:
  std::int32_t Find(const std::string& text) const {
    for (std::int32_t i = 0; i < part->Letters().Count(); ++i) {
      if (part->Letters().Items(i).Text() == text) return i;
    }
    return -1;
  }
};

TEST_F(CreditsPart, TitleGlidesInAtStep60) {
  EXPECT_EQ(part->Duration(), 360);
  EXPECT_EQ(part->MapperIndex(), kShades64Mapper);
  RunTo(60);
  EXPECT_EQ(part->Letters().Count(), 0);
  RunTo(61);
  const std::int32_t t = Find("Vorthalune");
  ASSERT_EQ(t, 0);
  EXPECT_EQ(part->Letters().Items(t).X(), 89.0) << "created and moved on the same step";
  EXPECT_EQ(part->Letters().Items(t).Y(), 31.0);
  RunTo(161);
  EXPECT_EQ(part->Letters().Items(t).X(), -11.0) << "one pixel per step, also past SlowRight";
}

// Each letter of CREDITS drifts in at one pixel per step; standing exactly
// on its SlowRight it still moves by one, and only from the column left of
// it on it rushes off at five until it has passed -20.
TEST_F(CreditsPart, EachLetterRushesOffOnceItIsPastSlowRight) {
  struct TExpect {
    const char* Text;
    std::int32_t Created;  // Counter after the step that creates it
    std::int32_t SlowRight;
    double Y;
  };
  const TExpect letters[] = {{"C", 201, 10, -5}, {"R", 216, 15, 0},  {"E", 231, 20, 5},
                             {"D", 246, 25, 10}, {"I", 261, 30, 15}, {"T", 276, 35, 20},
                             {"S", 291, 40, 25}};
  for (const TExpect& e : letters) {
    part->Restart();
    RunTo(e.Created - 1);
    EXPECT_EQ(Find(e.Text), -1) << e.Text;
    RunTo(e.Created);
    const std::int32_t i = Find(e.Text);
    ASSERT_GE(i, 0) << e.Text;
    EXPECT_EQ(part->Letters().Items(i).X(), 89.0) << e.Text;
    EXPECT_EQ(part->Letters().Items(i).Y(), e.Y) << e.Text;
    // At SlowRight exactly after 89 - SlowRight more steps.
    RunTo(e.Created + 89 - e.SlowRight);
    EXPECT_EQ(part->Letters().Items(i).X(), e.SlowRight) << e.Text;
    std::vector<double> xs;
    for (int n = 0; n < 14; ++n) {
      part->Process();
      xs.push_back(part->Letters().Items(i).X());
    }
    const double s = e.SlowRight;
    EXPECT_EQ(xs[0], s - 1) << e.Text << ": at SlowRight it still drifts";
    EXPECT_EQ(xs[1], s - 6) << e.Text << ": the rush starts on the next step";
    // Five per step until the first position at or below -20, then one.
    std::size_t n = 1;
    while (n < xs.size() && xs[n - 1] - xs[n] == 5.0) ++n;
    ASSERT_LT(n, xs.size()) << e.Text;
    EXPECT_LE(xs[n - 1], -20.0) << e.Text;
    EXPECT_GT(xs[n - 2], -20.0) << e.Text;
    EXPECT_EQ(xs[n - 1] - xs[n], 1.0) << e.Text;
    if (e.SlowRight == 10) {
      EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + 9),
                (std::vector<double>{9, 4, -1, -6, -11, -16, -21, -22, -23}));
    }
    EXPECT_EQ(part->Letters().Items(i).Y(), e.Y) << "no vertical motion";
  }
}

TEST_F(CreditsPart, StopsAtItsDuration) {
  RunTo(360);
  const std::int32_t count = part->Letters().Count();
  EXPECT_EQ(count, 8);
  const double x = part->Letters().Items(7).X();
  part->Process();
  EXPECT_EQ(part->Counter(), 360);
  EXPECT_EQ(part->Letters().Count(), count);
  EXPECT_EQ(part->Letters().Items(7).X(), x);
}

TEST_F(CreditsPart, FrameIsHalvedAndRebuiltAtEveryRender) {
  RunTo(100);  // the title at column 50, row 31
  part->Render();
  const TBitmapEx& image = part->Image();
  std::vector<std::uint32_t> first;
  for (std::int32_t y = 0; y < 50; ++y) {
    for (std::int32_t x = 0; x < 80; ++x) {
      const std::uint32_t p = image.GetPixel(x, y);
      first.push_back(p);
      for (int k = 0; k < 3; ++k) ASSERT_LE((p >> (8 * k)) & 0xFF, 127u) << x << "," << y;
    }
  }
  // The glyphs' top row is blue (about 253 before halving), the frame
  // above the title black.
  EXPECT_GE(image.GetPixel(52, 31) & 0xFF, 120u);
  EXPECT_EQ((image.GetPixel(52, 31) >> 16) & 0xFF, 0u);
  EXPECT_EQ(image.GetPixel(52, 30) & 0xFFFFFF, 0u);
  part->Render();
  std::vector<std::uint32_t> second;
  for (std::int32_t y = 0; y < 50; ++y)
    for (std::int32_t x = 0; x < 80; ++x) second.push_back(image.GetPixel(x, y));
  EXPECT_EQ(first, second) << "rendering twice gives the same frame";
}

TEST_F(CreditsPart, RestartEmptiesTheListAndTheLettersComeAgain) {
  RunTo(250);
  EXPECT_EQ(part->Letters().Count(), 5);
  part->Restart();
  EXPECT_EQ(part->Counter(), 0);
  EXPECT_EQ(part->Letters().Count(), 0);
  RunTo(61);
  ASSERT_EQ(part->Letters().Count(), 1);
  EXPECT_EQ(part->Letters().Items(0).X(), 89.0);
}

}  // namespace
}  // namespace vt
