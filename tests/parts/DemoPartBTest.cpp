// The title scene: banners, the letter cues and their motions, the first
// filtered step, and the flight star field.
#include "parts/DemoPartB.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ascii/ShowMapperIndex.h"
#include "base/Random.h"
#include "parts/GfxFixture.h"

namespace vt {
namespace {

// Letters are looked up by text and occurrence, in list order, because echoes repeat the text of
// the letter they follow.
class TitlePart : public test::PartFixture<TDemoPartAfterM> {
 protected:
  // Index of the n-th letter (from 0) whose text is `text`, or -1.
  std::int32_t Find(const char* text, int n = 0) const {
    for (std::int32_t i = 0; i < part->Letters().Count(); ++i) {
      // The && lets n count down on matching texts alone. With n = 1 the first "V" is passed over
      // and the second one returned.
      if (part->Letters().Items(i).Text() == text && n-- == 0) return i;
    }
    // Callers check for -1 before they use the result as an index.
    return -1;
  }
  double X(std::int32_t i) const { return part->Letters().Items(i).X(); }
  double Y(std::int32_t i) const { return part->Letters().Items(i).Y(); }
};

TEST_F(TitlePart, BannersSlideInAndTheNameEntersFirstLineFirst) {
  EXPECT_EQ(part->Duration(), 1040);
  EXPECT_EQ(part->MapperIndex(), kShades64Mapper);
  RunTo(89);
  EXPECT_EQ(part->TopX(), 1);
  EXPECT_EQ(part->BottomX(), -1);
  RunTo(99);
  EXPECT_EQ(part->TopX(), 0);
  EXPECT_EQ(part->BottomX(), 0);
  EXPECT_EQ(part->Letters().Count(), 0);
  RunTo(100);
  ASSERT_EQ(part->Letters().Count(), 2);
  EXPECT_EQ(part->Letters().Items(0).Text(), "VELTRIS");
  EXPECT_EQ(part->Letters().Items(1).Text(), "VASHT");
  EXPECT_EQ(X(0), -95.0) << "created and moved in the same step";
  EXPECT_EQ(X(1), 85.0);
}

TEST_F(TitlePart, TitleLetterRushesDriftsAndRushesOn) {
  RunTo(430);
  // The index is kept for the whole test, so it relies on no letter before it leaving the list.
  const std::int32_t v = Find("V");
  ASSERT_GE(v, 0);
  EXPECT_EQ(part->Letters().Items(v).FontIndex(), 0);
  EXPECT_EQ(X(v), 87.0);
  RunTo(456);  // 27 steps of 3
  EXPECT_EQ(X(v), 9.0);
  RunTo(457);
  EXPECT_NEAR(X(v), 8.7, 1e-9) << "inside (-15, 10): 0.3 per step";
  // Slow until the band is left at -15 (within rounding of 80 steps of
  // 0.3), then 3 per step again.
  double prev = X(v);
  std::int32_t fastAt = 0;
  // One step per pass makes the difference of two positions the speed of that step. A nonzero
  // fastAt ends the search.
  for (std::int32_t t = 458; t < 600 && fastAt == 0; ++t) {
    RunTo(t);
    const double step = prev - X(v);
    // The limit of 1.0 lies between the two speeds, 0.3 and 3.
    if (step > 1.0) {
      fastAt = t;
      EXPECT_NEAR(step, 3.0, 1e-9);
      EXPECT_LE(prev, -15.0 + 1e-9) << "left the band before speeding up";
    } else {
      EXPECT_NEAR(step, 0.3, 1e-9) << "T = " << t;
    }
    prev = X(v);
  }
  // From 9 at T = 456, 80 slow steps of 0.3 reach -15 at T = 536, so the first fast step is 537.
  // If rounding leaves the letter just above -15, one more slow step moves it to 538.
  EXPECT_GE(fastAt, 537);
  EXPECT_LE(fastAt, 538);
  ASSERT_GE(Find("V", 1), 0) << "the echo follows at T = 440";
  EXPECT_EQ(part->Letters().Items(Find("V", 1)).Color1(), 0x7F00DEADu);
}

TEST_F(TitlePart, ForFallsSlowsBetweenRowsAndFades) {
  RunTo(736);
  const std::int32_t f = Find("FOR");
  ASSERT_GE(f, 0);
  EXPECT_EQ(Y(f), -47.0);
  RunTo(749);  // 14 steps of 3 from -50
  EXPECT_EQ(Y(f), -8.0);
  RunTo(750);
  EXPECT_NEAR(Y(f), -7.7, 1e-9);
  RunTo(892);
  // 143 slow steps from -8 give 34.9, just short of the band's end at 35. The next step leaves the
  // band, so by 900 the letter falls at 3 per step again.
  EXPECT_LT(Y(f), 35.0);
  RunTo(900);
  const double before = Y(f);
  RunTo(901);
  EXPECT_EQ(Y(f) - before, 3.0);
  EXPECT_EQ(X(f), 5.0) << "the empty column band keeps it from moving sideways";

  // The letter and its three echoes: the top byte of both colours drops by 0x10 from one to the
  // next, and the other bytes stay the same.
  const std::uint32_t colours[4][2] = {{0x4900DD00, 0xF900DDDD},
                                       {0x3900DD00, 0xE900DDDD},
                                       {0x2900DD00, 0xD900DDDD},
                                       {0x1900DD00, 0xC900DDDD}};
  for (int n = 0; n < 4; ++n) {
    const std::int32_t i = Find("FOR", n);
    ASSERT_GE(i, 0) << n;
    EXPECT_EQ(part->Letters().Items(i).Color1(), colours[n][0]) << n;
    EXPECT_EQ(part->Letters().Items(i).Color2(), colours[n][1]) << n;
  }
  // A fifth "FOR" must not exist, so the list above is complete.
  EXPECT_EQ(Find("FOR", 4), -1);
  for (int n = 0; n < 3; ++n) EXPECT_GE(Find(kEventName, n), 0) << n;
  EXPECT_EQ(std::strlen(kEventName), 5u);
}

TEST_F(TitlePart, SceneIsClearedUntil480AndFilteredFrom481) {
  auto count = [&](auto pred) {
    // Leaves out the outermost ring of the 90 x 60 scene and looks at the 88 * 58 = 5104 pixels
    // within it.
    int n = 0;
    for (int y = 1; y < 59; ++y)
      for (int x = 1; x < 89; ++x) n += pred(part->SceneBitmap().GetPixel(x, y)) ? 1 : 0;
    return n;
  };
  // Compares the whole pixel including alpha, so a black pixel written by the filter with alpha 0
  // does not count as cleared.
  auto cleared = [](std::uint32_t p) { return p == 0x3F000000u; };
  auto lit = [](std::uint32_t p) { return (p & 0xFF) != 0; };
  RunTo(480);
  part->Render();
  EXPECT_GT(count(cleared), 88 * 58 - 256) << "filled, only stars on top";
  const int stars480 = count(lit);
  EXPECT_LE(stars480, 256);
  RunTo(481);
  part->Render();
  EXPECT_EQ(count(cleared), 0) << "the filter writes alpha 0 inside";
  EXPECT_GT(count(lit), stars480) << "the stars of the last call stay and smear";
  // Scene pixel (x, y) is frame pixel (x - 5, y - 5) where nothing covers it.
  EXPECT_EQ(part->Image().GetPixel(10, 48), part->SceneBitmap().GetPixel(15, 53));
}

TEST(FlightStars, ProjectionBoundsRebirthAndNoTarget) {
  flight::TStarEffect stars;
  stars.Render();  // no target: nothing, no fault
  TBitmapEx scene(90, 60);
  scene.Fill(0xAA000000);
  stars.SetTarget(&scene);
  // Parks the stars at the centre, which projects to (40, 25), so that the few set below can be
  // checked alone.
  for (std::int32_t i = 0; i < flight::TStarEffect::kStarCount; ++i) stars.Stars(i) = {0, 0, 100};
  stars.Stars(0) = {-40, 0, 0};   // lands on column 80, inside the 90 columns
  stars.Stars(1) = {-40, 0, 199}; // 8000 columns out: skipped
  stars.Stars(2) = {10, -5, 150}; // 10 * 200 div -50 + 40 = 0, -5 * 200 div -50 + 25 = 45
  stars.Render();
  // The brightness is Z + 55: 55 for Z = 0, 205 for Z = 150 and 155 for Z = 100. The whole pixel
  // is replaced, so the 0xAA of the fill is gone too.
  EXPECT_EQ(scene.GetPixel(80, 25), 55u);
  EXPECT_EQ(scene.GetPixel(0, 45), 205u);
  EXPECT_EQ(scene.GetPixel(40, 25), 155u) << "the stars at the centre";

  // Star 1 stood at 199 and would be reborn as well. Moving it back leaves star 3 as the one
  // rebirth, and so three draws to account for.
  stars.Stars(1).Z = 0;
  // Process adds 4 to Z, so 196 reaches 200, where the star is reborn at Z = 0.
  stars.Stars(3) = {7, 7, 196};
  RandSeed() = 99;
  stars.Process();
  const std::uint32_t after = RandSeed();
  // Replays the same draws from the same seed. The order matters: first X, then Y, then a third
  // draw whose value is not compared here.
  RandSeed() = 99;
  const std::int32_t x = RandomInt(80) - 40;
  const std::int32_t y = RandomInt(50) - 25;
  RandomInt(5);
  EXPECT_EQ(RandSeed(), after) << "three draws per reborn star";
  EXPECT_EQ(stars.Stars(3).Z, 0);
  EXPECT_EQ(stars.Stars(3).X, x);
  EXPECT_EQ(stars.Stars(3).Y, y);
  EXPECT_EQ(stars.Stars(4).Z, 104);
}

}  // namespace
}  // namespace vt
